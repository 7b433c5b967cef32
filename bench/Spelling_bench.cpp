// Grouping a contact list of 5,000 generated Chinese names: each name spelled through the
// romanisation table (KOVASpellingCenter, cold: a fresh centre with an empty cache; warm: every
// name cached) and grouped by its first letter (KOVAGroupedDataCollection), beside ICU's
// Han-Latin transliterator spelling the same names, in the same run.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "bench/BenchSandbox.h"
#include "messaging/spelling/KOVAGroupedDataCollection.h"
#include "messaging/spelling/KOVAPinyinConverter.h"
#include "messaging/spelling/KOVASpellingCenter.h"
#include "platform/core/Sandbox.h"

namespace parlivo {
namespace {

constexpr int kNames = 5000;

// Two or three characters of the common range, the same names on every run.
const std::vector<std::string>& names() {
    static const auto generated = [] {
        std::mt19937 random(20260302);
        std::uniform_int_distribution<int> character(0x4E00, 0x9FA5);
        std::uniform_int_distribution<int> length(2, 3);
        std::vector<std::string> result;
        for (int index = 0; index < kNames; ++index) {
            icu::UnicodeString name;
            for (int count = length(random); count > 0; --count) {
                name.append(static_cast<UChar>(character(random)));
            }
            std::string utf8;
            name.toUTF8String(utf8);
            result.push_back(utf8);
        }
        return result;
    }();
    return generated;
}

class Contact : public KOVAGroupMemberProtocol {
  public:
    Contact(std::string id, std::string title, std::string key)
        : id_(std::move(id)), title_(std::move(title)), key_(std::move(key)) {}
    std::string groupTitle() const override { return title_; }
    std::string memberId() const override { return id_; }
    Value sortKey() const override { return key_; }

  private:
    std::string id_;
    std::string title_;
    std::string key_;
};

// The table, read once; grouping asks the messaging client for the signed-in account, which
// needs a sandbox.
std::shared_ptr<KOVAPinyinConverter> converter() {
    static const auto table = [] {
        bench::setUpTemporarySandbox("spelling");
        return KOVAPinyinConverter::withTable(Sandbox::generatedResourcesPath() + "/pinyin.bin");
    }();
    return table;
}

// Spells every name and groups the list as the contacts do.
void spellAndGroup(KOVASpellingCenter& center) {
    std::vector<KOVAGroupMember> members;
    members.reserve(names().size());
    for (const auto& name : names()) {
        const auto spelling = center.spellingForString(name).value_or(SpellingUnit{});
        const char first = spelling.fullSpelling.empty() ? '#' : spelling.fullSpelling[0];
        const std::string title(1, first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : '#');
        members.push_back(std::make_shared<Contact>(name, title, spelling.shortSpelling));
    }
    KOVAGroupedDataCollection grouped;
    const auto plain = [](const Value& one, const Value& other) {
        return one.get<std::string>().compare(other.get<std::string>());
    };
    grouped.setGroupTitleComparator(plain);
    grouped.setGroupMemberComparator(plain);
    grouped.setMembers(members);
    benchmark::DoNotOptimize(grouped.groupCount());
}

void SpellingTableCold(benchmark::State& state) {
    if (!converter()->inited()) {
        state.SkipWithError("no romanisation table: build parlivo_generated_resources");
        return;
    }
    for (auto _ : state) {
        KOVASpellingCenter center(converter(), "/nonexistent/sc");
        spellAndGroup(center);
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(SpellingTableCold)->Unit(benchmark::kMillisecond);

void SpellingTableWarm(benchmark::State& state) {
    if (!converter()->inited()) {
        state.SkipWithError("no romanisation table: build parlivo_generated_resources");
        return;
    }
    KOVASpellingCenter center(converter(), "/nonexistent/sc");
    spellAndGroup(center);
    for (auto _ : state) {
        spellAndGroup(center);
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(SpellingTableWarm)->Unit(benchmark::kMillisecond);

// The spelling alone, every name computed anew, to set beside the transliterator.
void SpellingTableSpellOnly(benchmark::State& state) {
    if (!converter()->inited()) {
        state.SkipWithError("no romanisation table: build parlivo_generated_resources");
        return;
    }
    KOVASpellingCenter center(converter(), "/nonexistent/sc");
    for (auto _ : state) {
        for (const auto& name : names()) {
            benchmark::DoNotOptimize(center.calcSpellingOfString(name));
        }
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(SpellingTableSpellOnly)->Unit(benchmark::kMillisecond);

void SpellingIcuTransliterator(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU has no Han-Latin transliterator");
        return;
    }
    for (auto _ : state) {
        for (const auto& name : names()) {
            auto text = icu::UnicodeString::fromUTF8(name);
            transliterator->transliterate(text);
            benchmark::DoNotOptimize(text.length());
        }
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(SpellingIcuTransliterator)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parlivo
