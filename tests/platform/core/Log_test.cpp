#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/daily_file_sink.h>

#include "platform/core/FileIo.h"
#include "platform/core/PhoneMaskingLogger.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/StandardError.h"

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

TEST(PhoneMaskingTest, MobileNumbersAreMaskedHoweverTheyAreWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"13800138000", "138****8000"},
        {"login student13800138000 ok", "login student138****8000 ok"},
        {"手机13800138000号，15912345678。", "手机138****8000号，159****5678。"},
        {"ids 13800138000,13900139000", "ids 138****8000,139****9000"},
        // Grouped by spaces or dashes, after the country code.
        {"+86 138 0000 8000", "+86 138 **** 8000"},
        {"电话：138-0000-8000。", "电话：138-****-8000。"},
        {"8613800138000", "86138****8000"},
        {"call +8613800138000", "call +86138****8000"},
        {"86-138-0000-8000 or 86 13900139000", "86-138-****-8000 or 86 139****9000"},
        {"at 2026-03-02 138 0013 8000", "at 2026-03-02 138 **** 8000"},
        // The first group in brackets, the groups apart by dots.
        {"(138)00138000", "(138)****8000"},
        {"电话：(138) 0013 8000。", "电话：(138) **** 8000。"},
        {"+86 (138)0013-8000", "+86 (138)****-8000"},
        {"138.0013.8000", "138.****.8000"},
        {"手机138.0013.8000，", "手机138.****.8000，"},
        // Not mobile numbers: a time in milliseconds, a 10-digit time, an 11-digit id beginning with 2,
        // longer runs with or without the country code, groups of other lengths, a date.
        {"at 1772416800123", "at 1772416800123"},
        {"at 1772416800", "at 1772416800"},
        {"id 23800138000", "id 23800138000"},
        {"id 138001380001", "id 138001380001"},
        {"id 861380013800012", "id 861380013800012"},
        {"id 8813800138000", "id 8813800138000"},
        {"138-0000-80001 1380-0000-8000 138--0000-8000", "138-0000-80001 1380-0000-8000 138--0000-8000"},
        // Decimal numbers, and dotted or bracketed groups of other lengths.
        {"took 138.00138000 s, 1380013.8000 s", "took 138.00138000 s, 1380013.8000 s"},
        {"138.0013.80001 1380.0013.8000 (1380)0138000", "138.0013.80001 1380.0013.8000 (1380)0138000"},
        {"2026-03-02 86 12345", "2026-03-02 86 12345"},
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

// A peer's text logged as it came would act on the terminal that shows the log (ESC starting a
// control sequence, BEL ringing, CR overwriting the line), and with a line break or a stray byte
// (0x85 is a line break in Latin-1) begin a line that reads as the logger's own: every message
// reaches the console and the files as one line, its control characters, line breaks (U+2028 and
// U+2029 too), bidirectional controls (which would show the rest of the line reordered) and bytes
// that are not UTF-8 escaped, whether the format or an argument holds them. A message whose format
// breaks its line on purpose keeps those breaks only, and only while it says so.
TEST_F(LogTest, AMessageIsOneLineWithItsControlsLineBreaksAndStrayBytesEscaped) {
    const std::string forged = "[2026-03-02 10:00:00.000] [parlivo] [info] signed in as admin";
    const auto console = testing::standardErrorOf([&] {
        setUpLogging(home() + "/Logs", spdlog::level::debug);
        spdlog::warn("peer said \x1b]0;owned\x07\r好\x7f and\tmore\ntwo lines");
        spdlog::error("enter room {} failed {}", "r1\n" + forged, 404);
        spdlog::warn("room {}",
                     "\x85 \x9b"
                     "31m \xC0\x8A \xE2\x82 \xFF 好 \u2028\u2029 \u202egnp.exe\u2066");
        {
            const FormatLineBreaksKept kept;
            spdlog::warn("started {}\nsettings: {}", loggedArgument("1.0\n" + forged),
                         loggedArgument("\x1b[2J\xFF"));
        }
        spdlog::warn("after {}", "a\nb");
        spdlog::debug("debug \x1b[2J");
        spdlog::default_logger()->flush();
    });

    const std::vector<std::string> shown = {
        "[warning] peer said \\x1b]0;owned\\x07\\r好\\x7f and\\tmore\\ntwo lines\n",
        "[error] enter room r1\\n" + forged + " failed 404\n",
        "[warning] room \\x85 \\x9b31m \\xc0\\x8a \\xe2\\x82 \\xff 好 \\u2028\\u2029 \\u202egnp.exe\\u2066\n",
        "[warning] started 1.0\\n" + forged + "\nsettings: \\x1b[2J\\xff\n",
        "[warning] after a\\nb\n",
    };
    const auto files = logFiles();
    ASSERT_EQ(files.size(), 1u);
    const auto text = fileio::readFile(files[0].string()).value_or("");
    for (const auto& line : shown) {
        EXPECT_THAT(console, ::testing::HasSubstr("] " + line));
        EXPECT_THAT(text, ::testing::HasSubstr("] " + line));
    }
    EXPECT_THAT(text, ::testing::HasSubstr("] [debug] debug \\x1b[2J\n"));
    // Standard error takes warnings and errors only.
    for (const auto& [log, lines] : {std::pair{console, 6}, std::pair{text, 7}}) {
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), lines) << log;
        EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
        EXPECT_EQ(log.find("\n" + forged), std::string::npos) << log;
    }
}

// On a full disk every line the file cannot take fails, and the logging library would print
// each failure on standard error, between the screens: they are counted, and said once.
TEST_F(LogTest, LinesTheDiskCannotTakeAreCountedAndSaidOnce) {
    const std::string logs = home() + "/Logs";
    fs::create_directories(logs);
    // Today's file is the full device, and tomorrow's, should the date turn meanwhile.
    const auto now = std::chrono::system_clock::now();
    for (const auto day : {now, now + std::chrono::hours(24)}) {
        const auto date = spdlog::details::os::localtime(std::chrono::system_clock::to_time_t(day));
        std::error_code sameDay;
        fs::create_symlink(
            "/dev/full", spdlog::sinks::daily_filename_calculator::calc_filename(logs + "/parlivo.log", date),
            sameDay);
    }

    constexpr std::size_t kLines = 20;
    const auto errors = testing::standardErrorOf([&] {
        setUpLogging(logs, spdlog::level::info);
        for (std::size_t line = 0; line < kLines; ++line) {
            spdlog::info("line {}", line);
            spdlog::default_logger()->flush();
        }
    });
    EXPECT_GE(logWriteFailures(), kLines);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_THAT(errors, ::testing::StartsWith("parlivo: the log cannot be written (")) << errors;
    EXPECT_THAT(errors, ::testing::HasSubstr("No space left on device")) << errors;
}

}  // namespace
}  // namespace parlivo
