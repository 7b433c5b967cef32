/*
 * Runs the shared log manager against a sandbox and reads back the files it leaves in its log
 * directory. Creating the shared instance makes its logger spdlog's default, so the tests touch
 * sharedManager() first and then log through the plain spdlog calls. File age is driven by
 * advancing the fixture's clock, and SingleInstance reset plays the part of a new launch, or of
 * handing the logger back.
 */
#include "messaging/managers/KOVALogManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "platform/core/FileIo.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/StandardError.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

class KOVALogManagerTest : public testing::SandboxTest {
  protected:
    // Flushes first, since lines may still sit in a buffer. A file that cannot be read gives an
    // empty text, so a check that a line is absent means something only next to one that finds a
    // line.
    static std::string currentLog() {
        spdlog::default_logger()->flush();
        return fileio::readFile(KOVALogManager::sharedManager()->currentLogFilePath()).value_or("");
    }

    // Directory iteration has no defined order, so the result is good for counting files, not for
    // telling which is newest.
    static std::vector<std::string> logFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(KOVALogManager::logsDirectory())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(KOVALogManagerTest, StartWritesTheVersionAndTheOptionsToTheMessagingLogFile) {
    KOVALogManager::sharedManager()->start();
    spdlog::debug("below the active level");

    const auto log = currentLog();
    // After the version comes a real line break, but the other breaks are expected as a backslash
    // followed by the letter n, which is how the options are written into the line.
    EXPECT_NE(
        log.find(
            "App Started SDK Version 1.0.0\nBundle Setting: \\n\\n\\nenabled_remove_recent_session 1\\n"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("below the active level"), std::string::npos);
    EXPECT_EQ(fs::path(KOVALogManager::sharedManager()->currentLogFilePath()).parent_path(),
              fs::path(Sandbox::current().cachesPath()) / "Logs");
}

TEST_F(KOVALogManagerTest, ANewFileEveryDayAndOnlyTheSevenNewestKept) {
    KOVALogManager::sharedManager();
    const auto firstFile = KOVALogManager::sharedManager()->currentLogFilePath();
    clock().advance(KOVALogManager::kRollingFrequency - 1);
    spdlog::info("still the first day");
    EXPECT_EQ(KOVALogManager::sharedManager()->currentLogFilePath(), firstFile);

    // The first pass takes the first file well past its limit, and each later pass ages the
    // current file by one full period. Nine passes add nine files to the first, ten in all, so the
    // oldest, firstFile among them, must be gone.
    for (int day = 1; day <= 9; ++day) {
        clock().advance(KOVALogManager::kRollingFrequency);
        spdlog::info("day {}", day);
    }
    EXPECT_EQ(logFiles().size(), KOVALogManager::kMaximumNumberOfLogFiles);
    EXPECT_FALSE(fs::exists(firstFile));
    const auto log = currentLog();
    EXPECT_NE(log.find("day 9"), std::string::npos);
    EXPECT_EQ(log.find("day 8"), std::string::npos);
}

// Its age counts from when the file was started, whichever launch writes to it.
TEST_F(KOVALogManagerTest, ARelaunchGoesOnWithTheFileUntilItIsADayOld) {
    const auto relaunch = [] {
        SingleInstance<KOVALogManager>::reset();
        return KOVALogManager::sharedManager()->currentLogFilePath();
    };
    const auto firstFile = KOVALogManager::sharedManager()->currentLogFilePath();
    spdlog::info("first launch");
    clock().advance(3600);
    EXPECT_EQ(relaunch(), firstFile);
    spdlog::info("second launch");
    const auto log = currentLog();
    EXPECT_NE(log.find("first launch"), std::string::npos) << log;
    EXPECT_NE(log.find("second launch"), std::string::npos) << log;

    // One hour has already passed, so this brings the file's age to one second below the limit.
    // The single second added next makes it exactly kRollingFrequency old, and that is already
    // enough for a new file.
    clock().advance(KOVALogManager::kRollingFrequency - 3600 - 1);
    EXPECT_EQ(KOVALogManager::sharedManager()->currentLogFilePath(), firstFile);
    clock().advance(1);
    const auto secondFile = KOVALogManager::sharedManager()->currentLogFilePath();
    EXPECT_NE(secondFile, firstFile);

    // The second file reaches its full age before the relaunch, so the new manager must not resume
    // it and starts a third.
    clock().advance(KOVALogManager::kRollingFrequency);
    EXPECT_NE(relaunch(), secondFile);
    EXPECT_EQ(logFiles().size(), 3u);
}

// The system log is one more sink of the same logger: what reaches one reaches it, masked alike.
TEST_F(KOVALogManagerTest, AccountIdsReachEverySinkMaskedAtInfoLevel) {
    const auto manager = KOVALogManager::sharedManager();  // its logger lasts as long as it does
    std::ostringstream systemLog;
    spdlog::default_logger()->sinks().push_back(std::make_shared<spdlog::sinks::ostream_sink_mt>(systemLog));
    // The first three and last four digits stay and the middle four become stars: 138 0013 8000
    // turns into 138****8000. Letters directly before the number do not keep it from being masked.
    spdlog::info("should request info for userid student13800138000");
    spdlog::error("no user directory for 13800138000");

    const auto log = currentLog();
    for (const std::string& text : {log, systemLog.str()}) {
        EXPECT_NE(text.find("userid student138****8000"), std::string::npos) << text;
        EXPECT_NE(text.find("directory for 138****8000"), std::string::npos) << text;
        EXPECT_EQ(text.find("13800138000"), std::string::npos) << text;
    }
}

// The messaging logger takes the application's over: on a full disk, where every flush fails, it
// counts the failures as the application's does, said once, and the logging library prints none
// of its own between the screens.
TEST_F(KOVALogManagerTest, OnAFullDiskTheLinesLostAreSaidOnce) {
    const auto previous = spdlog::default_logger();
    setUpLogging(home() + "/Logs");
    constexpr std::size_t kLines = 20;
    const auto errors = testing::standardErrorOf([] {
        const testing::FullDisk full;
        KOVALogManager::sharedManager();
        for (std::size_t line = 0; line < kLines; ++line) {
            spdlog::info("line {}", line);
            // Flushing after each line makes every line a failure of its own. Buffered together
            // they could fail as one write, and the count below would fall short of kLines.
            spdlog::default_logger()->flush();
        }
    });
    // The reset gives back the logger the manager found when it was created, so it comes before
    // the older one is restored; the other way round it could undo that.
    SingleInstance<KOVALogManager>::reset();
    spdlog::set_default_logger(previous);
    // At least kLines, because failures other than the twenty flushes may be counted too.
    EXPECT_GE(logWriteFailures(), kLines);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_THAT(errors, ::testing::StartsWith("parlivo: the log cannot be written (")) << errors;
}

TEST_F(KOVALogManagerTest, TheLoggerIsGivenBackOnReset) {
    const auto before = spdlog::default_logger();
    KOVALogManager::sharedManager();
    // Creating the manager is enough to swap the logger; start() is not needed.
    EXPECT_NE(spdlog::default_logger(), before);
    SingleInstance<KOVALogManager>::reset();
    EXPECT_EQ(spdlog::default_logger(), before);
}

}  // namespace
}  // namespace parlivo
