/*
 * Checks where a user's password, messaging password and token end up when the user is stored,
 * changed, deleted or signed out. The tests write through ModelUser and then look from three
 * sides: the model read back, the raw bytes and columns of the database, and the keychain item. A
 * user's secrets share one item filed under the user id, while the rest of the user is a database
 * row. The tables must exist before the first insert, so the set-up creates them.
 */
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "account/UtilLoginMethod.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DBInit.h"
#include "foundation/store/DatabaseManager.h"
#include "platform/core/FileIo.h"
#include "platform/core/Keychain.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/Sandbox.h"
#include "platform/db/SqliteQueue.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

// Unusual texts, because the tests search raw file bytes for them and a common word could turn up
// by chance.
constexpr const char* kPassword = "pw-Secret-4711";
constexpr const char* kImPassword = "im-Token-0815";

class ModelUserSecretsTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        // The sandbox has to be in place first, since the database is created inside it.
        SandboxTest::SetUp();
        DBInit::dbInit();
    }

    static std::shared_ptr<ModelUser> user(std::int32_t userId, const std::string& password,
                                           const std::string& imPassword) {
        auto user = std::make_shared<ModelUser>();
        user->setUserId(userId);
        user->setUserName("lilei");
        user->setUserPassword(password);
        user->setImPassword(imPassword);
        // The token is derived from the id, so user 1001 gets "api-token-1001" and mixed-up users
        // would show.
        user->setToken("api-token-" + std::to_string(userId));
        return user;
    }

    static std::shared_ptr<ModelUser> storedUser(std::int32_t userId) {
        const auto rows = ModelUser::selectByProperty_propertyValue("userId", userId);
        // Not fatal, because a fatal check cannot be used in a function that returns a value. With
        // no row the answer is null, and with several the test fails but goes on with the first.
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? nullptr : rows.front();
    }

    // Every byte that SQLite keeps for the database: the file and its write-ahead log.
    static std::string databaseBytes() {
        std::string bytes;
        for (const auto& entry : std::filesystem::directory_iterator(Sandbox::current().cachesPath())) {
            if (entry.path().filename().string().starts_with("Parlivo.db")) {
                // A file that cannot be read adds nothing. The search for "lilei" in the first
                // test shows that row data does reach these bytes.
                bytes += fileio::readFile(entry.path().string()).value_or("");
            }
        }
        return bytes;
    }

    static std::shared_ptr<SqliteQueue> userQueue() {
        return DatabaseManager::sharedInstance()->getDBQueueWithClass(ModelUser::staticClass());
    }

    // The secret columns of the user's rows: how many rows hold anything but NULL there.
    static int rowsWithSecretColumns() {
        // A row counts once, however many of its three columns are filled. An empty string counts
        // as well, since only NULL passes.
        return userQueue()->inDatabase([](SqliteDatabase& db) {
            auto rows = db.executeQuery(
                "SELECT COUNT(*) AS n FROM ModelUser WHERE userPassword IS NOT NULL OR imPassword IS NOT "
                "NULL OR token IS NOT NULL");
            rows.next();
            const int count = rows.intForColumn("n");
            rows.close();
            return count;
        });
    }

    // The user's keychain item, unarchived; null when there is none.
    static Value keychainSecrets(const std::string& account) {
        // Class, service and account together must match what ModelUser writes. The account is the
        // user id as text, such as "1001".
        const Value query{{keychain::kClass, keychain::kClassGenericPassword},
                          {keychain::kService, "com.parlivo.app.user"},
                          {keychain::kAccount, account}};
        Data data;
        // Any status but success reads as no item.
        if (Keychain::shared().copyMatching(query, data) != KeychainStatus::Success) {
            return nullptr;
        }
        // Data that cannot be unarchived gives a text and not null, so a broken item is not taken
        // for a missing one.
        return KeyedArchiver::unarchiveObjectWithData(data).value_or(Value("not an archive"));
    }
};

TEST_F(ModelUserSecretsTest, AStoredUserKeepsItsSecretsInTheKeychainOnly) {
    ASSERT_TRUE(user(1001, kPassword, kImPassword)->insert());
    // A second user shows that the secrets are kept apart by user id and that the later insert
    // does not overwrite the first.
    ASSERT_TRUE(user(1002, "other-password", "other-im")->insert());

    const auto bytes = databaseBytes();
    EXPECT_EQ(bytes.find(kPassword), std::string::npos);
    EXPECT_EQ(bytes.find(kImPassword), std::string::npos);
    EXPECT_EQ(bytes.find("api-token"), std::string::npos);
    EXPECT_NE(bytes.find("lilei"), std::string::npos);  // the rest of the row is stored
    EXPECT_EQ(rowsWithSecretColumns(), 0);
    EXPECT_EQ(keychainSecrets("1001"),
              (Value{{"userPassword", kPassword}, {"imPassword", kImPassword}, {"token", "api-token-1001"}}));

    const auto stored = storedUser(1001);
    ASSERT_NE(stored, nullptr);
    // The id is set once the row is stored; a user not yet inserted has 0.
    EXPECT_NE(stored->id(), 0);
    EXPECT_EQ(stored->userPassword(), kPassword);
    EXPECT_EQ(stored->imPassword(), kImPassword);
    EXPECT_EQ(stored->token(), "api-token-1001");
    EXPECT_EQ(stored->userName(), "lilei");
    EXPECT_EQ(storedUser(1002)->userPassword(), "other-password");
}

TEST_F(ModelUserSecretsTest, UpdatingASecretChangesOnlyThatSecret) {
    ASSERT_TRUE(user(1001, kPassword, kImPassword)->insert());
    const auto stored = storedUser(1001);
    ASSERT_NE(stored, nullptr);

    ASSERT_TRUE(stored->updateByProperty_propertyValue("userPassword", "changed-pw-99"));
    // Read from the store again, so the checks see what was saved and not what the object in
    // memory holds.
    auto reread = storedUser(1001);
    EXPECT_EQ(reread->userPassword(), "changed-pw-99");
    // All three secrets sit in one keychain item, so changing one has to write the other two back
    // unchanged.
    EXPECT_EQ(reread->imPassword(), kImPassword);

    ASSERT_TRUE(stored->updateByProperty_propertyValue("imPassword", "changed-im-77"));
    ASSERT_TRUE(stored->updateByProperty_propertyValue("token", "new-api-token"));
    reread = storedUser(1001);
    EXPECT_EQ(reread->userPassword(), "changed-pw-99");
    EXPECT_EQ(reread->imPassword(), "changed-im-77");
    EXPECT_EQ(reread->token(), "new-api-token");

    EXPECT_EQ(rowsWithSecretColumns(), 0);
    const auto bytes = databaseBytes();
    EXPECT_EQ(bytes.find("changed-pw-99"), std::string::npos);
    EXPECT_EQ(bytes.find("changed-im-77"), std::string::npos);
    EXPECT_EQ(bytes.find("new-api-token"), std::string::npos);
}

TEST_F(ModelUserSecretsTest, TheSecretsGoWithTheLastRowOfTheUser) {
    // Older data may hold two rows of one user; they share the user's secrets.
    ASSERT_TRUE(user(1001, kPassword, kImPassword)->insert());
    ASSERT_TRUE(user(1001, kPassword, kImPassword)->insert());
    auto rows = ModelUser::selectByProperty_propertyValue("userId", 1001);
    // Fatal, since both rows are indexed below.
    ASSERT_EQ(rows.size(), 2u);

    // The other row still needs the shared keychain item, so deleting this one must leave it. Only
    // the delete of the last row removes it.
    ASSERT_TRUE(rows[0]->delete_());
    EXPECT_EQ(storedUser(1001)->userPassword(), kPassword);

    ASSERT_TRUE(rows[1]->delete_());
    EXPECT_TRUE(ModelUser::selectByProperty_propertyValue("userId", 1001).empty());
    EXPECT_TRUE(keychainSecrets("1001").is_null());
}

// A row of this version keeps its secrets in the keychain; a row an earlier version wrote keeps
// them in its columns. Signing out leaves either row, with no secret anywhere.
TEST_F(ModelUserSecretsTest, SigningOutKeepsTheRowAndLeavesNoSecretOnTheDevice) {
    ASSERT_TRUE(user(1001, kPassword, kImPassword)->insert());
    // Plain SQL goes round the model, which would have moved the secrets to the keychain, and so
    // leaves them in the columns of user 1002.
    ASSERT_TRUE(userQueue()->inDatabase([](SqliteDatabase& db) {
        return db.executeUpdate(
            "INSERT INTO ModelUser (userId, userName, userPassword, imPassword, token) VALUES (1002, "
            "'hanmeimei', 'old-password', 'old-im', 'old-api-token')");
    }));

    const std::pair<std::int32_t, const char*> signedIn[] = {{1001, "api-token-1001"},
                                                             {1002, "old-api-token"}};
    for (const auto& [userId, token] : signedIn) {
        SCOPED_TRACE(userId);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(storedUser(userId));
        // Shows that the secrets are read from either place, so for both users there is something
        // to clear before the sign-out.
        ASSERT_EQ(ConfigGlobal::loginUser()->token(), token);

        UtilLoginMethod::clearLoginInfo();

        EXPECT_FALSE(UtilLoginMethod::userIsLogined());
        const auto stored = storedUser(userId);
        ASSERT_NE(stored, nullptr) << "the row stays";
        EXPECT_FALSE(stored->userName().empty());
        EXPECT_EQ(stored->token(), "");
        EXPECT_EQ(stored->userPassword(), "");
        EXPECT_EQ(stored->imPassword(), "");
        EXPECT_TRUE(keychainSecrets(std::to_string(userId)).is_null());
    }
    // Checked after both sign-outs, as the columns of user 1002 are filled until its own turn.
    EXPECT_EQ(rowsWithSecretColumns(), 0);
}

TEST_F(ModelUserSecretsTest, AUserWithoutSecretsReadsBackWithout) {
    auto plain = std::make_shared<ModelUser>();
    plain->setUserId(1003);
    ASSERT_TRUE(plain->insert());
    const auto stored = storedUser(1003);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->userPassword(), "");
    // A secret that was never set stays null in the model, though its getter answers an empty
    // string.
    EXPECT_TRUE(stored->isNull("imPassword"));
}

}  // namespace
}  // namespace parlivo
