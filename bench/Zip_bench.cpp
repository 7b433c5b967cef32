// Unpacking a 50 MB package of many small files (page pictures and recordings that do not
// compress, and XML that does) with ZipExtractor, and with `unzip -qo` over the same archive
// in the same run for comparison. Each run unpacks into an empty folder. Then 20,000 empty
// files, for what reading their names costs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <minizip/zip.h>

#include "bench/BenchSandbox.h"
#include "platform/core/Text.h"
#include "platform/zip/ZipExtractor.h"
#include "platform/zip/ZipWriter.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 40;
constexpr int kMediaFiles = 3000;  // 16 KiB each
constexpr int kXmlFiles = 1000;    // about 4 KiB each
constexpr std::size_t kMediaSize = 16 * 1024;

struct Package {
    fs::path root;
    fs::path zip;
    std::uint64_t bytes = 0;  // uncompressed
    int entries = 0;
};

// A folder under /tmp for the benchmarks' archives, removed at exit.
const fs::path* zipBenchFolder() {
    static const fs::path folder = bench::makeTemporaryFolder("zip");
    return folder.empty() ? nullptr : &folder;
}

std::string noise(std::mt19937& generator, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

std::string xmlPage(int number) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page number=\"" + std::to_string(number) + "\">\n";
    for (int area = 0; xml.size() < 4000; ++area) {
        xml += "  <area cid=\"c" + std::to_string(area) + "\" x=\"" + std::to_string(area * 37 % 1000) +
               "\" y=\"" + std::to_string(area * 53 % 1400) +
               "\" text=\"Listen and repeat 听录音并跟读\"/>\n";
    }
    return xml + "</page>\n";
}

// The package, written once with ZipWriter.
const Package* package() {
    static const Package* made = []() -> Package* {
        if (zipBenchFolder() == nullptr) {
            return nullptr;
        }
        static Package package;
        package.root = *zipBenchFolder() / "package";
        package.zip = package.root / "package.zip";
        package.entries = kMediaFiles + kXmlFiles;
        fs::create_directories(package.root);
        ZipWriter writer;
        if (!writer.open(package.zip.string()).ok()) {
            return nullptr;
        }
        std::mt19937 generator(7);
        for (int i = 0; i < kMediaFiles + kXmlFiles; ++i) {
            const std::string folder = "data/" + std::to_string(i % kFolders) + "/";
            const bool media = i < kMediaFiles;
            const std::string bytes = media ? noise(generator, kMediaSize) : xmlPage(i);
            const std::string name = folder + std::to_string(i) + (media ? ".png" : ".xml");
            if (!writer.addData(name, bytes).ok()) {
                return nullptr;
            }
            package.bytes += bytes.size();
        }
        return writer.close().ok() ? &package : nullptr;
    }();
    return made;
}

constexpr int kNamedFiles = 20'000;
constexpr int kNamedFolders = 100;

// The stored name of the named archive's file `index`: ASCII, or Chinese in GBK.
std::string storedName(int index, bool gbk) {
    const std::string folder = std::to_string(index % kNamedFolders);
    const std::string page = std::to_string(index);
    if (!gbk) {
        return "book/unit" + folder + "/page" + page + ".txt";
    }
    return text::encodedText("课本/第" + folder + "单元/第" + page + "页听力.txt", "gb18030").value_or("");
}

// 20,000 empty files under names stored without the UTF-8 flag, as Info-ZIP on Linux writes ASCII
// names and Chinese Windows writes GBK ones.
bool writeNamedPackage(Package& package, bool gbk) {
    package.root = *zipBenchFolder() / (gbk ? "gbk" : "ascii");
    package.zip = package.root / "names.zip";
    package.entries = kNamedFiles;
    fs::create_directories(package.root);
    zipFile zip = zipOpen64(package.zip.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2026;
    info.tmz_date.tm_mday = 1;
    bool written = true;
    for (int index = 0; index < kNamedFiles && written; ++index) {
        written = zipOpenNewFileInZip64(zip, storedName(index, gbk).c_str(), &info, nullptr, 0, nullptr, 0,
                                        nullptr, 0, 0, 0) == ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

// The two named packages, written once.
const Package* namedPackage(bool gbk) {
    static Package packages[2];
    static const bool written[2] = {zipBenchFolder() != nullptr && writeNamedPackage(packages[0], false),
                                    zipBenchFolder() != nullptr && writeNamedPackage(packages[1], true)};
    return written[gbk ? 1 : 0] ? &packages[gbk ? 1 : 0] : nullptr;
}

// Runs `unpack` per iteration into an empty folder (the emptying is not timed) or, with
// `overExisting`, over the previous result (a module downloaded again).
template <class Unpack>
void unpackRepeatedly(benchmark::State& state, const Package* source, bool overExisting, Unpack unpack) {
    if (source == nullptr) {
        state.SkipWithError("cannot write the package");
        return;
    }
    const fs::path out = source->root / "out";
    fs::remove_all(out);
    if (overExisting && !unpack(*source, out)) {
        state.SkipWithError("unpacking failed");
        return;
    }
    for (auto _ : state) {
        if (!overExisting) {
            state.PauseTiming();
            fs::remove_all(out);
            state.ResumeTiming();
        }
        if (!unpack(*source, out)) {
            state.SkipWithError("unpacking failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source->bytes));
    state.counters["package_MB"] = static_cast<double>(fs::file_size(source->zip)) / 1e6;
    state.counters["entries"] = source->entries;
}

bool extractWithZipExtractor(const Package& source, const fs::path& out) {
    ZipExtractor extractor;
    return extractor.open(source.zip.string()).ok() && extractor.extractAll(out.string(), true).ok();
}

void BM_ZipExtractor(benchmark::State& state) {
    unpackRepeatedly(state, package(), state.range(0) == 1, extractWithZipExtractor);
}
BENCHMARK(BM_ZipExtractor)
    ->ArgName("over_existing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_UnzipCommand(benchmark::State& state) {
    if (std::system("command -v unzip >/dev/null 2>&1") != 0) {
        state.SkipWithError("unzip is not installed (scripts/install-deps.sh installs it)");
        return;
    }
    unpackRepeatedly(state, package(), state.range(0) == 1, [](const Package& source, const fs::path& out) {
        const std::string command = "unzip -qo '" + source.zip.string() + "' -d '" + out.string() + "'";
        return std::system(command.c_str()) == 0;
    });
}
BENCHMARK(BM_UnzipCommand)
    ->ArgName("over_existing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ZipExtractorNames(benchmark::State& state) {
    unpackRepeatedly(state, namedPackage(state.range(0) == 1), false, extractWithZipExtractor);
}
BENCHMARK(BM_ZipExtractorNames)->ArgName("gbk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace parlivo
