/*
 * Checks the folders Sandbox creates under a home folder and the rules that choose that home. One
 * test sets up a sandbox and reads its paths back through the current one; others call the
 * resolver with an explicit home or none. The resolver reads HOME and PARLIVO_HOME, which
 * ScopedEnvironment changes for the length of a scope, so the order of declarations in a test
 * decides what it sees.
 */
#include "platform/core/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
  public:
    // The old value is copied before the variable is changed, because setenv may overwrite the
    // text that getenv points to. The name is kept as a bare pointer and must outlive the object.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    // An empty old_ means the variable did not exist, so it is unset again instead of being left
    // as an empty text.
    ~ScopedEnvironment() { set(old_ ? old_->c_str() : nullptr); }

  private:
    void set(const char* value) {
        if (value != nullptr) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

    const char* name_;
    std::optional<std::string> old_;
};

using SandboxPathsTest = testing::SandboxTest;

TEST_F(SandboxPathsTest, SetUpCreatesTheSandboxFolders) {
    const auto home = (fs::path(this->home()) / "nested" / "home").string();
    Sandbox::setUp(home);
    const auto& sandbox = Sandbox::current();
    EXPECT_EQ(sandbox.homePath(), home);
    for (const auto& folder : {sandbox.documentsPath(), sandbox.libraryPath(), sandbox.cachesPath(),
                               sandbox.preferencesPath(), sandbox.tmpPath()}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(fs::is_directory(folder));
    }
    EXPECT_EQ(sandbox.documentsPath(), home + "/Documents");
    EXPECT_EQ(sandbox.cachesPath(), home + "/Library/Caches");
    EXPECT_EQ(sandbox.preferencesPath(), home + "/Library/Preferences");
    // Unlike the other paths compared here, this one ends in a slash.
    EXPECT_EQ(sandbox.tmpPath(), home + "/tmp/");
    // The user-domain application folder is a path only.
    EXPECT_EQ(sandbox.applicationPath(), home + "/Applications");
    EXPECT_FALSE(fs::exists(sandbox.applicationPath()));
    // A second set-up over existing folders is fine.
    EXPECT_NO_THROW(Sandbox::setUp(home));
}

TEST_F(SandboxPathsTest, ResolveHomePrefersExplicitThenEnvironmentThenUserHome) {
    ScopedEnvironment userHome("HOME", "/home/someone");
    {
        ScopedEnvironment parlivoHome("PARLIVO_HOME", "/srv/parlivo");
        EXPECT_EQ(Sandbox::resolveHome(std::string("/explicit")), "/explicit");
        EXPECT_EQ(Sandbox::resolveHome(std::nullopt), "/srv/parlivo");
        // An empty explicit home counts as none given.
        EXPECT_EQ(Sandbox::resolveHome(std::string()), "/srv/parlivo");
    }
    ScopedEnvironment parlivoHome("PARLIVO_HOME", nullptr);
    EXPECT_EQ(Sandbox::resolveHome(std::nullopt), "/home/someone/.local/share/parlivo");
    ScopedEnvironment emptyParlivoHome("PARLIVO_HOME", "");
    EXPECT_EQ(Sandbox::resolveHome(std::nullopt), "/home/someone/.local/share/parlivo");
}

// What is stored under the home names it: a relative one would name another folder once the
// application is started from elsewhere.
TEST_F(SandboxPathsTest, ARelativeHomeIsTakenFromTheWorkingFolder) {
    const std::string workingFolder = fs::current_path().string();
    ScopedEnvironment userHome("HOME", "/home/someone");
    EXPECT_EQ(Sandbox::resolveHome(std::string("homes/student")), workingFolder + "/homes/student");
    ScopedEnvironment parlivoHome("PARLIVO_HOME", "./parlivo");
    // The working folder is only put in front: the "./" stays in the result.
    EXPECT_EQ(Sandbox::resolveHome(std::nullopt), workingFolder + "/./parlivo");
}

TEST_F(SandboxPathsTest, BundleIsTheResourcesFolder) {
    EXPECT_TRUE(fs::is_regular_file(Sandbox::bundlePath() + "/Localizable.json"));
}

}  // namespace
}  // namespace parlivo
