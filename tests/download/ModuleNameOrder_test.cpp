/*
 * Checks the order in which module names are offered, first on the sorting function alone and then
 * through the request that fetches a book's modules from the server. Both tests walk a table of
 * cases, each traced by its name. The second feeds a canned reply to the local server and compares
 * what the success callback receives, where an unusable reply counts as a success without names.
 */
#include "download/engine/ModuleNameOrder.h"

#include "platform/core/DeviceSettings.h"
#include "tests/support/packages/ModuleDownloadTest.h"

namespace parlivo::testing {
namespace {

using Names = std::vector<std::string>;

// Known first words come in a fixed order: BEFORE, MODULE, REVIEW, WORD, READING, PROJECT, then
// other names. Within a rank the number decides by value, so 2 precedes 10, although as text "10"
// would precede "2".
TEST(ModuleNameOrderTest, RanksNumbersAndTheLocaleOrder) {
    struct Case {
        const char* name;
        Names given;
        Names sorted;
    };
    const Case cases[] = {
        {"ranks and numbers",
         {"MODULE 10", "MODULE 2", "WORD", "Unit X", "BEFORE"},
         {"BEFORE", "MODULE 2", "MODULE 10", "WORD", "Unit X"}},
        {"every rank",
         {"PROJECT 1", "READING 1", "WORD", "REVIEW 1", "MODULE 1", "BEFORE"},
         {"BEFORE", "MODULE 1", "REVIEW 1", "WORD", "READING 1", "PROJECT 1"}},
        {"MODULE alone as number 0",
         {"MODULE 1", "MODULE", "MODULE 0 b"},
         {"MODULE", "MODULE 0 b", "MODULE 1"}},
        {"equal numbers by the whole name",
         {"MODULE 2 - Unit 2", "MODULE 2 - Unit 1"},
         {"MODULE 2 - Unit 1", "MODULE 2 - Unit 2"}},
        {"ranks are case-sensitive; others by the locale",
         {"word", "Word", "apple", "WORD"},
         {"WORD", "apple", "word", "Word"}},
    };
    // The last case depends on the locale: plain byte order would give "Word", "apple", "word",
    // not "apple", "word", "Word".
    DeviceSettings::setLocaleId("en_US");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sortedModuleNames(c.given), c.sorted);
    }
}

class OfferedModulesTest : public ModuleDownloadTest {};

TEST_F(OfferedModulesTest, TheServersModulesInOrderOrNone) {
    struct Case {
        const char* name;
        Reply reply;
        std::optional<Names> names;
    };
    const Case cases[] = {
        {"versions",
         Reply::json(Value::array({Value{{"versions", {{"MODULE 10", 1}, {"BEFORE", 2}, {"MODULE 2", 3}}}}})),
         Names{"BEFORE", "MODULE 2", "MODULE 10"}},
        {"not an array", Reply::json(Value{{"versions", {{"MODULE 1", 1}}}}), std::nullopt},
        {"no versions", Reply::json(Value::array({Value{{"other", 1}}})), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/api/v1/books/module_version", c.reply);
        // The count is needed because names starts out empty: for the two cases expecting no
        // names, an answer and no answer at all would otherwise look the same.
        int successes = 0;
        std::optional<Names> names;
        DownloadManager::requestGetBookDownloadableModuleUnitBookEid_success_failure(
            kCode,
            [&](const std::optional<Names>& answer) {
                ++successes;
                names = answer;
            },
            [](const HttpError&) { ADD_FAILURE() << "no failure expected"; });
        ASSERT_TRUE(eventually([&] { return successes > 0; }));
        // Leaves time for a second answer to arrive before the count is compared with 1.
        waitForIdle();
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(server.lastRequest("/api/v1/books/module_version")->queryValue("ids"), kCode);
    }
}

}  // namespace
}  // namespace parlivo::testing
