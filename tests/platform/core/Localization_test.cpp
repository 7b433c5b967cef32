/*
 * Checks that a text lookup falls back to the key itself whenever there is no usable entry. The
 * table tests write their JSON into the sandbox home and build a Localization from its path.
 */
#include "platform/core/Localization.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class LocalizationTest : public testing::SandboxTest {
  protected:
    std::string writeTable(const std::string& contents) {
        const auto path = home() + "/Localizable.json";
        std::ofstream(path) << contents;
        return path;
    }
};

TEST_F(LocalizationTest, MissingKeyAnswersTheKey) {
    EXPECT_EQ(localizedString("没有这个键 no such key"), "没有这个键 no such key");
    EXPECT_EQ(localizedString(""), "");
}

TEST_F(LocalizationTest, TableAnswersItsEntries) {
    const Localization table(writeTable(R"({"Done": "完成", "count": 3})"));
    EXPECT_EQ(table.localizedString("Done"), "完成");
    EXPECT_EQ(table.localizedString("count"), "count");  // not a text: no entry
    EXPECT_EQ(table.localizedString("Cancel"), "Cancel");
}

TEST_F(LocalizationTest, MissingOrDamagedTableHasNoEntries) {
    // In turn a cut-off object, valid JSON that is an array, and an empty file. Each write
    // truncates the same file, so no pass sees the contents of the one before.
    for (const std::string contents : {"{\"Done\": \"完", "[\"Done\"]", ""}) {
        SCOPED_TRACE(contents);
        const Localization table(writeTable(contents));
        EXPECT_EQ(table.count(), 0u);
        EXPECT_EQ(table.localizedString("Done"), "Done");
    }
    EXPECT_EQ(Localization(home() + "/none.json").count(), 0u);
}

}  // namespace
}  // namespace parlivo
