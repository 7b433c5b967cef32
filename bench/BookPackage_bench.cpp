// Opening the sample book of testdata/books as the study screen does and reading every page's
// hot spots, menus, translations, grammar notes and new words; and, for comparison with
// `xmllint --noout` over the same files (bench/compare_xmllint.sh), parsing each XML file of
// the book once. The sample is copied into a sandbox in a temporary folder first.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchSandbox.h"
#include "bench/BookReading.h"
#include "foundation/ConfigGlobal.h"
#include "library/BookPackageFiles.h"
#include "study/BookStudyViewModel.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSampleCode = "PL7A";

// $PARLIVO_SAMPLE_BOOK, else the sample of this source tree.
fs::path sampleSource() {
    if (const char* folder = std::getenv("PARLIVO_SAMPLE_BOOK")) {
        return folder;
    }
    return fs::path(PARLIVO_SOURCE_DIR) / "testdata" / "books" / kSampleCode;
}

// The sandbox holding the copied sample, made once and removed at exit.
bool prepareSample() {
    static const bool ready = [] {
        if (!fs::is_directory(sampleSource()) || !bench::setUpTemporarySandbox("book")) {
            return false;
        }
        fs::create_directories(ConfigGlobal::cachePathBooks());
        fs::copy(sampleSource(), ConfigGlobal::cachePathBooks() + "/" + kSampleCode,
                 fs::copy_options::recursive);
        return true;
    }();
    return ready;
}

void BM_BookPackageOpenAndReadEveryPage(benchmark::State& state) {
    if (!prepareSample()) {
        state.SkipWithError("the sample book is missing: run write_sample_book");
        return;
    }
    for (auto _ : state) {
        BookStudyViewModel model("1", kSampleCode);
        const auto items = bench::readEveryPage(model);
        if (items == 0) {
            state.SkipWithError("the sample book has no hot spots");
            break;
        }
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_BookPackageOpenAndReadEveryPage)->Unit(benchmark::kMicrosecond);

// Every file of the sample that is XML (book.xml, units.xml, page layouts, word files).
std::vector<std::string> sampleXmlFiles() {
    std::vector<std::string> paths;
    for (const auto& entry :
         fs::recursive_directory_iterator(ConfigGlobal::cachePathBooks() + "/" + kSampleCode)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::string start(5, '\0');
        in.read(start.data(), 5);
        if (start == "<?xml") {
            paths.push_back(entry.path().string());
        }
    }
    return paths;
}

// Reading and parsing each file once, as the readers do: the same work as one run of
// `xmllint --noout` over the files, less the process start.
void BM_BookPackageParseEveryXmlFileOnce(benchmark::State& state) {
    if (!prepareSample()) {
        state.SkipWithError("the sample book is missing: run write_sample_book");
        return;
    }
    const auto paths = sampleXmlFiles();
    for (auto _ : state) {
        for (const auto& path : paths) {
            auto dictionary = BookPackageFiles::readDictionary(path);
            if (!dictionary) {
                state.SkipWithError("a sample file did not parse");
                return;
            }
            benchmark::DoNotOptimize(dictionary);
        }
    }
    state.counters["files"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_BookPackageParseEveryXmlFileOnce)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parlivo
