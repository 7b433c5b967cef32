/*
 * Exercises a store of secret items kept in one file under the sandbox home. An item is found by
 * the service and account in its query, and add, copyMatching and deleteItem report their outcome
 * as a status. The tests also cover the file's permissions, recovery from damaged contents, and
 * archived values stored as item data.
 */
#include "platform/core/Keychain.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/KeyedArchiver.h"
#include "platform/core/Value.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

class KeychainTest : public testing::SandboxTest {
  protected:
    // The same query serves to add, find and delete, so tests vary only the service and account.
    static Value query(const std::string& service, const std::string& account) {
        return Value{{keychain::kClass, keychain::kClassGenericPassword},
                     {keychain::kService, service},
                     {keychain::kAccount, account},
                     {keychain::kAccessible, keychain::kAccessibleAfterFirstUnlock}};
    }

    static Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }

    // Gives only the nine permission bits, without the file type that st_mode also holds, so a
    // file and a folder compare alike.
    static unsigned mode(const std::string& path) {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 0777;
    }

    static Keychain& store() { return Keychain::shared(); }
};

TEST_F(KeychainTest, AddCopyDuplicateDelete) {
    const auto item = query("com.parlivo.app.appinfo", "com.parlivo.app.appinfo");
    Data data;
    EXPECT_EQ(store().copyMatching(item, data), KeychainStatus::ItemNotFound);
    EXPECT_EQ(store().deleteItem(item), KeychainStatus::ItemNotFound);

    EXPECT_EQ(store().add(item, bytes("first")), KeychainStatus::Success);
    // Adding never replaces: the copy below still gives "first". New data needs a delete first, as
    // the end of this test does.
    EXPECT_EQ(store().add(item, bytes("second")), KeychainStatus::DuplicateItem);
    EXPECT_EQ(store().copyMatching(item, data), KeychainStatus::Success);
    EXPECT_EQ(data, bytes("first"));

    EXPECT_EQ(store().deleteItem(item), KeychainStatus::Success);
    EXPECT_EQ(store().copyMatching(item, data), KeychainStatus::ItemNotFound);
    EXPECT_EQ(store().add(item, bytes("second")), KeychainStatus::Success);
}

TEST_F(KeychainTest, ItemsAreKeptApartByServiceAndAccount) {
    // Includes a zero byte and bytes above 0x7F, which would be lost or changed if data were
    // handled as text.
    const Data binary{0x00, 0xFF, 0x10, 0x80, 0x7F};
    ASSERT_EQ(store().add(query("service", "alice"), binary), KeychainStatus::Success);
    // An item with empty data still exists: looking it up gives Success, not ItemNotFound.
    ASSERT_EQ(store().add(query("service", "bob"), Data{}), KeychainStatus::Success);
    ASSERT_EQ(store().add(query("other", "alice"), bytes("ab")), KeychainStatus::Success);

    Data data;
    EXPECT_EQ(store().copyMatching(query("service", "alice"), data), KeychainStatus::Success);
    EXPECT_EQ(data, binary);
    EXPECT_EQ(store().copyMatching(query("service", "bob"), data), KeychainStatus::Success);
    // The buffer still held alice's bytes from the lookup before, so this shows that its old
    // contents are replaced.
    EXPECT_TRUE(data.empty());

    EXPECT_EQ(store().deleteItem(query("service", "alice")), KeychainStatus::Success);
    EXPECT_EQ(store().copyMatching(query("service", "alice"), data), KeychainStatus::ItemNotFound);
    // Shares its account with the deleted item but not its service, so the deletion must match
    // both.
    EXPECT_EQ(store().copyMatching(query("other", "alice"), data), KeychainStatus::Success);
    EXPECT_EQ(data, bytes("ab"));
}

TEST_F(KeychainTest, FileIsPrivateToItsOwnerAndHoldsNoClearSecret) {
    EXPECT_EQ(store().filePath(), home() + "/Library/Keychains/keychain.json");
    ASSERT_EQ(store().add(query("s", "a"), bytes("secret-token-value")), KeychainStatus::Success);
    EXPECT_EQ(mode(store().filePath()), 0600u);
    EXPECT_EQ(mode(home() + "/Library/Keychains"), 0700u);

    std::ostringstream contents;
    contents << std::ifstream(store().filePath()).rdbuf();
    EXPECT_EQ(contents.str().find("secret-token-value"), std::string::npos);
    // Only the keychain file: no temporary file is left next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(home() + "/Library/Keychains"), fs::directory_iterator()),
              1);
}

TEST_F(KeychainTest, DamagedFileReadsAsEmpty) {
    // Nothing has been added yet, so the folder is made here for the damaged file to be written
    // into.
    fs::create_directories(home() + "/Library/Keychains");
    // The JSON stops inside its list. Reading it counts as having no items, and the add below must
    // then write a file that can be read again.
    std::ofstream(store().filePath()) << "{\"items\": [";
    Data data;
    EXPECT_EQ(store().copyMatching(query("s", "a"), data), KeychainStatus::ItemNotFound);
    EXPECT_EQ(store().add(query("s", "a"), bytes("x")), KeychainStatus::Success);
    EXPECT_EQ(store().copyMatching(query("s", "a"), data), KeychainStatus::Success);
    EXPECT_EQ(data, bytes("x"));
}

TEST_F(KeychainTest, ArchivedDictionaryRoundTripsThroughAnItem) {
    const Value identifier{{"com.parlivo.app.orginalUUID", "6F9619FF-8B86-4011-B42D-00C04FC964FF"}};
    const auto item = query("com.parlivo.app.appinfo", "com.parlivo.app.appinfo");
    // The keychain takes only bytes, so the dictionary is archived before it is stored and
    // unarchived after it is read.
    ASSERT_EQ(store().add(item, KeyedArchiver::archivedDataWithRootObject(identifier)),
              KeychainStatus::Success);
    Data data;
    ASSERT_EQ(store().copyMatching(item, data), KeychainStatus::Success);
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithData(data), identifier);
}

TEST_F(KeychainTest, UnarchivingWhatIsNoArchiveGivesNone) {
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithData(Data{}), std::nullopt);
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithData(bytes("bplist00\x01")), std::nullopt);
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithData(bytes("{\"a\": 1")), std::nullopt);
    // The contrast to the cut-off dictionary above: a complete piece of JSON is accepted even when
    // its root is plain text.
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithData(bytes("\"text\"")), Value("text"));
}

}  // namespace
}  // namespace parlivo
