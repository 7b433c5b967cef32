// Looking a word up in the dictionary: one large word file (300 senses with an example each)
// read, parsed, turned into the attributed text and measured for the label, as a search does.
// bench/compare_word_file.sh runs it beside `xmllint --noout` on the same file.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchSandbox.h"
#include "fixtures/packages/DictionaryPackageBuilder.h"
#include "foundation/ConfigGlobal.h"
#include "platform/ui/Screen.h"
#include "study/dictionary/DictionaryView.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWord = "large";
constexpr int kSenses = 300;

// A sandbox holding the dictionary package, made once and removed at exit. The word file is
// also copied to $PARLIVO_BENCH_WORD_FILE when that is set, for the comparison script.
bool prepareDictionary() {
    static const bool ready = [] {
        if (!bench::setUpTemporarySandbox("dict")) {
            return false;
        }
        testing::DictionaryPackageBuilder package;
        package.word(kWord, {testing::DictEntry::large(kWord, kSenses)});
        const auto folder = package.write();
        if (const char* copy = std::getenv("PARLIVO_BENCH_WORD_FILE")) {
            fs::copy_file(folder + "/" + testing::DictionaryPackageBuilder::wordFilePath(kWord), copy,
                          fs::copy_options::overwrite_existing);
        }
        return true;
    }();
    return ready;
}

void BM_DictionarySearchLargeWordFile(benchmark::State& state) {
    if (!prepareDictionary()) {
        state.SkipWithError("could not write the dictionary");
        return;
    }
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Phone);
    const auto view = ui::make<DictionaryView>();
    view->textField()->setText(kWord);
    for (auto _ : state) {
        view->search();
    }
    state.counters["label_height"] = view->wordLabel()->frame().height();
    state.counters["bytes"] = static_cast<double>(fs::file_size(
        ConfigGlobal::cachePathDict() + "/" + testing::DictionaryPackageBuilder::wordFilePath(kWord)));
}
BENCHMARK(BM_DictionarySearchLargeWordFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parlivo
