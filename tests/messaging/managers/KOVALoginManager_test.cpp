/*
 * Follows an account and its token from one run of the application to the next. Setting the login
 * data writes an archive that names the account to filepath(), while the token goes to the
 * keychain; relaunch() drops the shared instance so that the next one has to load both again.
 * Tests that plant a file of their own ask the manager for the path first, write, and then
 * relaunch to see what is made of the contents.
 */
#include "messaging/managers/KOVALoginManager.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "messaging/config/KOVADemoConfig.h"
#include "platform/core/FileIo.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

class KOVALoginManagerTest : public testing::SandboxTest {
  protected:
    // A new run of the application reads the file again.
    static std::shared_ptr<KOVALoginManager> relaunch() {
        SingleInstance<KOVALoginManager>::reset();
        return KOVALoginManager::sharedManager();
    }

    // The mask drops the file type bits, so a regular file's 0100600 becomes 0600. If stat fails
    // the expectation is recorded and the zeroed struct yields 0 instead of garbage.
    static unsigned permissions(const std::string& path) {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0);
        return status.st_mode & 0777;
    }

    // The fallback text tells a file that cannot be read from one that is empty, which the
    // clearing test depends on.
    static std::string fileText(const std::string& path) { return fileio::readFile(path).value_or("<none>"); }
};

TEST_F(KOVALoginManagerTest, FirstLaunchHasNoLoginDataButMakesTheMessagingFolder) {
    // Creating the manager is enough to make the folder; no login has been stored at this point.
    const auto manager = KOVALoginManager::sharedManager();
    const auto folder =
        Sandbox::current().documentsPath() + "/" + KOVADemoConfig::sharedConfig()->appKey() + "/";
    EXPECT_EQ(manager->filepath(), folder + "zyn_sdk_login_data");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(manager->currentLoginData().has_value());
}

TEST_F(KOVALoginManagerTest, StoredLoginSurvivesARelaunchInAFileOnlyItsOwnerReads) {
    KOVALoginManager::sharedManager()->setCurrentLoginData(LoginData{"alice", "alice-token"});
    const auto path = KOVALoginManager::sharedManager()->filepath();
    EXPECT_EQ(permissions(path), 0600u);

    EXPECT_EQ(fileText(path).find("alice-token"), std::string::npos) << "the token is in the keychain";

    const auto stored = relaunch()->currentLoginData();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->account, "alice");
    EXPECT_EQ(stored->token, "alice-token");
}

TEST_F(KOVALoginManagerTest, AnArchiveThatHoldsTheTokenIsReadAndRewrittenWithoutIt) {
    const auto path = KOVALoginManager::sharedManager()->filepath();
    // Encoding the login data directly puts the token into the archive, which storing it through
    // the manager does not do.
    const auto archive = KeyedArchiver::archivedDataWithRootObject(LoginData{"alice", "old-token"}.encode());
    fileio::writeFileAtomically(path, std::string(archive.begin(), archive.end()), 0600);

    // Two launches are needed. The first finds the token in the archive and rewrites the file
    // without it; the second can no longer get it from there, so it shows that the token was moved
    // and not just removed.
    for (int launch = 0; launch < 2; ++launch) {
        const auto stored = relaunch()->currentLoginData();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->token, "old-token");
        EXPECT_EQ(fileText(path).find("old-token"), std::string::npos);
    }
}

TEST_F(KOVALoginManagerTest, ClearingLeavesAnEmptyFileThatTheNextLaunchReadsAsNothing) {
    KOVALoginManager::sharedManager()->setCurrentLoginData(LoginData{"alice", "alice-token"});
    KOVALoginManager::sharedManager()->setCurrentLoginData(std::nullopt);
    const auto path = KOVALoginManager::sharedManager()->filepath();
    EXPECT_EQ(fileText(path), "");
    // Nothing of the token is left behind for an archive naming the account again.
    const auto accountOnly = KeyedArchiver::archivedDataWithRootObject(LoginData{"alice", ""}.encode());
    // The planted archive names the account with an empty token, so a token turning up after the
    // relaunch could only be one that clearing had left in the keychain.
    fileio::writeFileAtomically(path, std::string(accountOnly.begin(), accountOnly.end()), 0600);
    ASSERT_TRUE(relaunch()->currentLoginData().has_value());
    EXPECT_EQ(relaunch()->currentLoginData()->token, "");
    fileio::writeFileAtomically(path, "", 0600);
    EXPECT_EQ(permissions(path), 0600u);
    EXPECT_FALSE(relaunch()->currentLoginData().has_value());
}

TEST_F(KOVALoginManagerTest, AnEmptyTokenIsNotArchived) {
    KOVALoginManager::sharedManager()->setCurrentLoginData(LoginData{"alice", ""});
    // Looks for the field's name, not its value: with an empty token the archive leaves out the
    // whole entry.
    EXPECT_EQ(fileText(KOVALoginManager::sharedManager()->filepath()).find("token"), std::string::npos);
    const auto stored = relaunch()->currentLoginData();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->account, "alice");
    EXPECT_EQ(stored->token, "");
}

TEST_F(KOVALoginManagerTest, AFileThatHoldsNoLoginDataMeansNoLogin) {
    const auto path = KOVALoginManager::sharedManager()->filepath();
    // The second and fourth texts do hold an account and a token, but one names another class and
    // the other names none, so having the right fields is not enough to be taken as login data.
    for (const char* contents : {"not an archive", R"({"$class":"Other","account":"a","token":"t"})",
                                 R"(["a","t"])", R"({"account":"a","token":"t"})"}) {
        SCOPED_TRACE(contents);
        fileio::writeFileAtomically(path, contents, 0600);
        EXPECT_FALSE(relaunch()->currentLoginData().has_value());
    }
}

TEST_F(KOVALoginManagerTest, AFailedWriteKeepsTheLoginForTheRun) {
    const auto manager = KOVALoginManager::sharedManager();
    // Without its folder the file cannot be written. The same manager is asked afterwards, with no
    // relaunch, because the login is then held in memory alone.
    fs::remove_all(fs::path(manager->filepath()).parent_path());
    manager->setCurrentLoginData(LoginData{"alice", "alice-token"});
    ASSERT_TRUE(manager->currentLoginData().has_value());
    EXPECT_EQ(manager->currentLoginData()->account, "alice");
}

}  // namespace
}  // namespace parlivo
