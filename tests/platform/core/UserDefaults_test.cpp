/*
 * Checks the settings store and the JSON file behind it. Values are set through the shared
 * instance, what is in memory is dropped, and the values are read again from the file in the
 * test's home folder. Other tests look at the file itself, where inode number, mode and folder
 * content tell whether and how it was written. A change reaches the file within the set call, so
 * most tests reload without calling synchronize().
 */
#include "platform/core/UserDefaults.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/SingleInstance.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public testing::SandboxTest {
  protected:
    static UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

    // Drops what is in memory so the next read comes from the file.
    static UserDefaults& reloaded() {
        // References taken from defaults() earlier belong to the instance reset here, so tests go
        // on with the one returned.
        SingleInstance<UserDefaults>::reset();
        return defaults();
    }

    std::string filePath() const { return home() + "/Library/Preferences/com.parlivo.app.json"; }

    static std::string readFile(const std::string& path) {
        std::ostringstream contents;
        // A missing or empty file gives an empty string: nothing is inserted and only the fail bit
        // of the string stream is set.
        contents << std::ifstream(path).rdbuf();
        return contents.str();
    }

    // Lists all names beside the settings file, so that a temporary file left behind by a write
    // would show up.
    std::vector<std::string> preferencesFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(filePath()).parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(UserDefaultsTest, ValuesSurviveAReloadFromTheFile) {
    EXPECT_EQ(defaults().filePath(), filePath());
    defaults().setString("lastLoginUser", "13800000000");
    defaults().setInteger("launchCount", 3);
    defaults().setDouble("volume", 0.75);
    defaults().setBool("everLaunched", true);
    defaults().setObject("user", Value{{"name", "李雷"}, {"grade", 7}});
    EXPECT_TRUE(defaults().synchronize());

    auto& again = reloaded();
    EXPECT_EQ(again.stringForKey("lastLoginUser"), "13800000000");
    EXPECT_EQ(again.integerForKey("launchCount"), 3);
    EXPECT_EQ(again.doubleForKey("volume"), 0.75);
    EXPECT_TRUE(again.boolForKey("everLaunched"));
    EXPECT_EQ(again.objectForKey("user"), (Value{{"name", "李雷"}, {"grade", 7}}));

    // Parses the file without the store, to show that each setting lies under its own key as plain
    // JSON.
    const auto file = Value::parse(readFile(filePath()));
    EXPECT_EQ(file["launchCount"], 3);
    EXPECT_EQ(preferencesFolder(), std::vector<std::string>{"com.parlivo.app.json"});
}

TEST_F(UserDefaultsTest, ChangesReplaceTheFileInsteadOfRewritingIt) {
    defaults().setInteger("count", 1);
    // The inode number tells a replaced file from a rewritten one. The new file is made while the
    // old one still exists, so the two cannot share a number; writing in place would keep it.
    struct stat before {};
    ASSERT_EQ(stat(filePath().c_str(), &before), 0);
    defaults().setInteger("count", 2);
    struct stat after {};
    ASSERT_EQ(stat(filePath().c_str(), &after), 0);
    // A new file renamed over the old one: a kill during the write leaves the old file whole.
    EXPECT_NE(before.st_ino, after.st_ino);
    // Only the owner may read or write the settings.
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    EXPECT_EQ(preferencesFolder(), std::vector<std::string>{"com.parlivo.app.json"});
    EXPECT_EQ(reloaded().integerForKey("count"), 2);
}

TEST_F(UserDefaultsTest, SettingTheHeldValueWritesNothingUnlessTheLastWriteFailed) {
    defaults().setBool("appAlertIsShow", false);
    struct stat before {};
    ASSERT_EQ(stat(filePath().c_str(), &before), 0);
    defaults().setBool("appAlertIsShow", false);
    struct stat after {};
    ASSERT_EQ(stat(filePath().c_str(), &after), 0);
    // The same inode means that no new file was put in place for a value already held.
    EXPECT_EQ(before.st_ino, after.st_ino);

    // The folder made a file: the write fails, the value stays in memory only.
    const fs::path folder = fs::path(filePath()).parent_path();
    fs::remove_all(folder);
    std::ofstream(folder.string()) << "";
    // Memory now holds true and the disk holds nothing. A check against the held value alone would
    // skip the next write, so the store has to remember that this one failed.
    defaults().setBool("everLaunched", true);
    fs::remove(folder);
    fs::create_directories(folder);
    // The same value again is written this time: the file lacked it.
    defaults().setBool("everLaunched", true);
    EXPECT_TRUE(reloaded().boolForKey("everLaunched"));
}

TEST_F(UserDefaultsTest, RemovingAndSettingNothingDeleteTheKey) {
    defaults().setString("a", "1");
    defaults().setString("b", "2");
    defaults().removeObjectForKey("a");
    // A null value removes the key instead of storing a JSON null, so hasKey() is false after the
    // reload.
    defaults().setObject("b", Value());
    auto& again = reloaded();
    EXPECT_FALSE(again.hasKey("a"));
    EXPECT_FALSE(again.hasKey("b"));
    EXPECT_TRUE(again.objectForKey("a").is_null());
}

TEST_F(UserDefaultsTest, DamagedFileReadsAsEmptyAndIsReplacedOnTheNextChange) {
    // Three kinds of damage: JSON cut short, valid JSON that is not an object, and an empty file.
    // In the first the key's name is readable, yet nothing of it may be kept.
    for (const std::string contents : {"{\"everLaunched\": tr", "[1, 2]", ""}) {
        SCOPED_TRACE(contents);
        // Written behind the store's back, so the reload has to come after it. An ofstream creates
        // no folders: the preferences folder must already exist.
        std::ofstream(filePath()) << contents;
        auto& damaged = reloaded();
        EXPECT_FALSE(damaged.hasKey("everLaunched"));
        EXPECT_FALSE(damaged.boolForKey("everLaunched"));
        damaged.setBool("everLaunched", true);
        EXPECT_TRUE(reloaded().boolForKey("everLaunched"));
    }
}

TEST_F(UserDefaultsTest, TypedReadsAreLenient) {
    defaults().setObject("text12", "12");
    defaults().setObject("textYes", "YES");
    defaults().setObject("textDecimal", " 2.5kg");
    defaults().setObject("true", true);
    defaults().setObject("false", false);
    defaults().setObject("number", 7);
    defaults().setObject("decimal", 1.5);
    // Outside the range of int64, where a plain cast would be undefined behaviour; the integer
    // read is expected to clamp to the maximum.
    defaults().setObject("huge", 1e300);
    defaults().setObject("list", Value::array({1, 2}));

    // Each row gives one stored value as read by all four getters. Text is read by its leading
    // number, so " 2.5kg" gives 2, 2.5 and true, while "YES" is true although its number is 0. A
    // list reads like a missing key.
    const struct {
        const char* key;
        std::string text;
        std::int64_t integer;
        double number;
        bool flag;
    } cases[] = {
        {"text12", "12", 12, 12.0, true},
        {"textYes", "YES", 0, 0.0, true},
        {"textDecimal", " 2.5kg", 2, 2.5, true},
        {"true", "1", 1, 1.0, true},
        {"false", "0", 0, 0.0, false},
        {"number", "7", 7, 7.0, true},
        {"decimal", "1.5", 1, 1.5, true},
        {"huge", "1e+300", std::numeric_limits<std::int64_t>::max(), 1e300, true},
        {"list", "", 0, 0.0, false},
        {"missing", "", 0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults().stringForKey(c.key), c.text);
        EXPECT_EQ(defaults().integerForKey(c.key), c.integer);
        EXPECT_EQ(defaults().doubleForKey(c.key), c.number);
        EXPECT_EQ(defaults().boolForKey(c.key), c.flag);
    }
}

TEST_F(UserDefaultsTest, ConcurrentChangesAreAllKept) {
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int k = 0; k < kKeysEach; ++k) {
                // Each thread has its own range of keys: thread 2 with k = 3 writes "key23", and
                // the check below expects 23 % 10 = 3 there. A write that saved an older state
                // over a newer one would lose keys from the file.
                defaults().setInteger("key" + std::to_string(t * kKeysEach + k), k);
            }
        });
    }
    // The threads must be done before the reload, which resets the instance they use.
    for (auto& thread : threads) {
        thread.join();
    }
    auto& again = reloaded();
    for (int i = 0; i < kThreads * kKeysEach; ++i) {
        EXPECT_EQ(again.integerForKey("key" + std::to_string(i)), i % kKeysEach);
    }
}

}  // namespace
}  // namespace parlivo
