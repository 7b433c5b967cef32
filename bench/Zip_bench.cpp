// Unpacking a 50 MB package of many small files (page pictures and recordings that do not
// compress, and XML that does) with ZipExtractor, and with `unzip -qo` over the same archive
// in the same run for comparison. Each run unpacks into an empty folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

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
};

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

// The package, written once with ZipWriter into a temporary folder removed at exit.
const Package* package() {
    static const Package* made = []() -> Package* {
        char pattern[] = "/tmp/parlivo-bench-zip-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return nullptr;
        }
        static Package package;
        package.root = pattern;
        package.zip = package.root / "package.zip";
        std::atexit([] { fs::remove_all(package.root); });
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

// Runs `unpack` per iteration into an empty folder (argument 0; the emptying is not timed) or
// over the previous result (argument 1, a module downloaded again).
template <class Unpack>
void unpackRepeatedly(benchmark::State& state, Unpack unpack) {
    const Package* source = package();
    if (source == nullptr) {
        state.SkipWithError("cannot write the package");
        return;
    }
    const bool overExisting = state.range(0) == 1;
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
    state.counters["entries"] = kMediaFiles + kXmlFiles;
}

void BM_ZipExtractor(benchmark::State& state) {
    unpackRepeatedly(state, [](const Package& source, const fs::path& out) {
        ZipExtractor extractor;
        return extractor.open(source.zip.string()).ok() && extractor.extractAll(out.string(), true).ok();
    });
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
    unpackRepeatedly(state, [](const Package& source, const fs::path& out) {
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

}  // namespace
}  // namespace parlivo
