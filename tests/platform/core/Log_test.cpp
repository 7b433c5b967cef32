#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace parlivo
