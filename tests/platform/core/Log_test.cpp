#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/PhoneMaskingLogger.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

class LogTest : public testing::SandboxTest {
  protected:
    // The logger of the other tests comes back afterwards.
    void TearDown() override {
        spdlog::set_default_logger(previous_);
        SandboxTest::TearDown();
    }

    std::vector<fs::path> logFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(home() + "/Logs")) {
            files.push_back(entry.path());
        }
        return files;
    }

  private:
    std::shared_ptr<spdlog::logger> previous_ = spdlog::default_logger();
};

TEST_F(LogTest, LogsToADailyFileAndSettingUpTwiceWritesOnce) {
    setUpLogging(home() + "/Logs", spdlog::level::info);
    setUpLogging(home() + "/Logs", spdlog::level::info);
    spdlog::info("first {}", 1);
    spdlog::debug("hidden below the level");
    spdlog::default_logger()->flush();

    const auto files = logFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_THAT(files[0].filename().string(), ::testing::StartsWith("parlivo"));
    std::ostringstream contents;
    contents << std::ifstream(files[0]).rdbuf();
    const auto text = contents.str();
    EXPECT_EQ(text.find("first 1"), text.rfind("first 1"));  // once, not once per call
    EXPECT_NE(text.find("first 1"), std::string::npos);
    EXPECT_EQ(text.find("hidden"), std::string::npos);

    setUpLogging(home() + "/Logs", spdlog::level::debug);
    spdlog::debug("shown at the new level");
    spdlog::default_logger()->flush();
    std::ostringstream after;
    after << std::ifstream(files[0]).rdbuf();
    EXPECT_NE(after.str().find("shown at the new level"), std::string::npos);
}

TEST(PhoneMaskingTest, ElevenDigitRunsBeginningWithOneAreMasked) {
    const std::pair<const char*, const char*> cases[] = {
        {"13800138000", "138****8000"},
        {"login student13800138000 ok", "login student138****8000 ok"},
        {"手机13800138000号，15912345678。", "手机138****8000号，159****5678。"},
        {"ids 13800138000,13900139000", "ids 138****8000,139****9000"},
        // Not mobile numbers: a time in milliseconds, a 10-digit time, an 11-digit id beginning with 2.
        {"at 1772416800123", "at 1772416800123"},
        {"at 1772416800", "at 1772416800"},
        {"id 23800138000", "id 23800138000"},
        {"", ""},
    };
    for (const auto& [text, masked] : cases) {
        EXPECT_EQ(maskPhoneNumbers(text), masked) << text;
    }
}

TEST_F(LogTest, NumbersAreMaskedFromInfoLevelUpAndDebugLinesStayWhole) {
    setUpLogging(home() + "/Logs", spdlog::level::debug);
    spdlog::info("signed in as student13800138000");
    spdlog::warn("13900139000 was refused");
    spdlog::debug("debugging 15912345678");
    spdlog::default_logger()->flush();

    const auto files = logFiles();
    ASSERT_EQ(files.size(), 1u);
    std::ostringstream contents;
    contents << std::ifstream(files[0]).rdbuf();
    const auto text = contents.str();
    EXPECT_NE(text.find("[info] signed in as student138****8000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[warning] 139****9000 was refused\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[debug] debugging 15912345678\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("13800138000"), std::string::npos) << text;
}

}  // namespace
}  // namespace parlivo
