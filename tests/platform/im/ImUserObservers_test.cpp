/*
 * Checks which clients hear of a change to friends, profiles or the black list, and what they
 * hear. The fixture puts one recorder on each of alice's two clients and one on bob's. A test
 * makes a change through answer, which waits until the work is done, then compares the recorded
 * calls with the expected strings in order. Refused changes are checked from both sides: the state
 * stays as it was and the recorders stay empty. Failures and the online switch are set on the
 * shared service, so a test that goes offline has to switch it back.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImUserService.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::codeOf;
using testing::UserRecorder;

// Alice's friends, bob's phone and alice's two devices, each with a recorder of the user
// observers.
class ImUserObserversTest : public testing::MessagingServiceTest {
  protected:
    // The base set-up runs first because the clients used here come from the base fixture. The
    // observers are added last, after the contacts have been declared, and the assertion stops the
    // set-up before that if declaring fails.
    void SetUp() override {
        MessagingServiceTest::SetUp();
        ASSERT_TRUE(declareContacts());
        device->userService()->addObserver(aliceHears);
        laptop->userService()->addObserver(laptopHears);
        phone->userService()->addObserver(bobHears);
    }

    // The code the call answered with (0: none), -1 when it never answered.
    static int answer(const std::function<void(ImUserService::Completion)>& call) {
        // Success is code 0, so the start value has to differ from it for a missing answer to
        // show.
        int code = -1;
        call([&](const std::optional<ImError>& error) { code = codeOf(error); });
        testing::waitForIdle();
        return code;
    }

    static std::string aliasOf(ImClient& client, const std::string& userId) {
        const auto user = client.userService()->userInfo(userId);
        return user ? user->alias : "<none>";
    }

    // The fixture shares ownership of the recorders, so their calls can be read for as long as the
    // test runs.
    std::shared_ptr<UserRecorder> aliceHears = std::make_shared<UserRecorder>();
    std::shared_ptr<UserRecorder> laptopHears = std::make_shared<UserRecorder>();
    std::shared_ptr<UserRecorder> bobHears = std::make_shared<UserRecorder>();
};

TEST_F(ImUserObserversTest, AnAliasAndADeletionReachEveryDeviceOfTheAccountOnly) {
    auto& alice = *device->userService();
    ImUser lily{"lily", "Lil"};
    // The change is made on one client and read on the other, so the value has to travel through
    // the account.
    EXPECT_EQ(answer([&](auto done) { alice.updateUser(lily, done); }), 0);
    EXPECT_EQ(aliasOf(*laptop, "lily"), "Lil");
    EXPECT_EQ(laptop->userService()->userInfo("lily")->userInfo->nickName, "lily")
        << "the alias leaves the profile alone";
    EXPECT_EQ(answer([&](auto done) { alice.updateUser({"lily", ""}, done); }), 0);
    EXPECT_EQ(aliasOf(*laptop, "lily"), "") << "an empty alias removes it";

    // This time the laptop makes the change and the first device is read, which covers the
    // opposite direction.
    EXPECT_EQ(answer([&](auto done) { laptop->userService()->deleteFriend("n007", done); }), 0);
    EXPECT_FALSE(device->userService()->userInfo("n007")) << "gone from the friends of every device";
    // Alice starts with seven friends, so one deletion leaves six.
    EXPECT_EQ(ImLocalService::shared()->friends("alice").size(), 6u);

    for (const auto& heard : {aliceHears, laptopHears}) {
        // A deletion is recorded in the same form as a removed alias, the id with nothing behind
        // the slash. The client that made a change hears it too.
        EXPECT_EQ(heard->calls,
                  (std::vector<std::string>{"friend lily/Lil", "friend lily/", "friend n007/"}));
        EXPECT_TRUE(heard->allOnMainThread);
    }
    EXPECT_TRUE(bobHears->calls.empty()) << "bob's own friends did not change";
}

TEST_F(ImUserObserversTest, AFriendAddedAtOnceIsHeardOnTheAccountsDevices) {
    EXPECT_EQ(answer([&](auto done) {
                  device->userService()->requestFriend({"carol", ImUserOperationAdd, ""}, done);
              }),
              0);
    EXPECT_EQ(laptopHears->calls, (std::vector<std::string>{"friend carol/"}));
    // The repeated request still answers with success, but the count of recorded calls must stay
    // at one.
    EXPECT_EQ(answer([&](auto done) {
                  device->userService()->requestFriend({"carol", ImUserOperationAdd, ""}, done);
              }),
              0);
    EXPECT_EQ(laptopHears->calls.size(), 1u) << "a friend already is not added twice";
}

TEST_F(ImUserObserversTest, ChangesThatCannotGoThroughChangeNothingAndAreNotHeard) {
    auto& alice = *device->userService();
    auto& service = *ImLocalService::shared();
    // One refused change: arrange puts the service in the state that makes it fail, call makes the
    // change, and code is the expected answer.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void(ImUserService::Completion)> call;
        int code;
    };
    const Case cases[] = {
        {"an alias while offline", [&] { service.setOnline(false); },
         [&](auto done) {
             alice.updateUser({"lily", "Lil"}, done);
         },
         kImErrorNotConnected},
        {"a deletion while offline", [&] { service.setOnline(false); },
         [&](auto done) { alice.deleteFriend("lily", done); }, kImErrorNotConnected},
        {"a friend request while offline", [&] { service.setOnline(false); },
         [&](auto done) {
             alice.requestFriend({"carol", ImUserOperationAdd, ""}, done);
         },
         kImErrorNotConnected},
        {"a failing alias", [&] { service.failNextCall("updateUser", 500); },
         [&](auto done) {
             alice.updateUser({"lily", "Lil"}, done);
         },
         500},
        {"a failing deletion", [&] { service.failNextCall("deleteFriend", 500); },
         [&](auto done) { alice.deleteFriend("lily", done); }, 500},
        {"an alias for a stranger", [] {},
         [&](auto done) {
             alice.updateUser({"carol", "C"}, done);
         },
         kImErrorAccountNotFound},
        {"deleting a stranger", [] {}, [&](auto done) { alice.deleteFriend("carol", done); },
         kImErrorAccountNotFound},
        {"an own profile change while offline", [&] { service.setOnline(false); },
         [&](auto done) {
             alice.updateMyUserInfo({{ImUserInfoFieldNick, "Ally"}}, done);
         },
         kImErrorNotConnected},
        {"a failing own profile change", [&] { service.failNextCall("updateMyUserInfo", 500); },
         [&](auto done) {
             alice.updateMyUserInfo({{ImUserInfoFieldNick, "Ally"}}, done);
         },
         500},
    };
    // The cases run on the same fixture without a reset, so each one relies on the earlier ones
    // having changed nothing. Going back online after each keeps an offline case from spoiling the
    // next.
    for (const auto& each : cases) {
        each.arrange();
        EXPECT_EQ(answer(each.call), each.code) << each.what;
        service.setOnline(true);
    }
    // Checked once after the whole table: alias, friend count, stranger and nickname are as they
    // were, and no refused change was heard.
    EXPECT_EQ(aliasOf(*laptop, "lily"), "");
    EXPECT_EQ(ImLocalService::shared()->friends("alice").size(), 7u);
    EXPECT_FALSE(alice.userInfo("carol"));
    EXPECT_NE(laptop->userService()->userInfo("alice")->userInfo->nickName, "Ally");
    EXPECT_TRUE(laptopHears->calls.empty());

    // The same deletion that was refused twice above now succeeds, so neither refusal left
    // anything behind.
    EXPECT_EQ(answer([&](auto done) { alice.deleteFriend("lily", done); }), 0)
        << "the failure was for one call";
}

TEST_F(ImUserObserversTest, AProfileChangeReachesTheAccountAndThoseWhoHaveItAsAFriend) {
    // Alice fetched bob's profile once: the change replaces what her device keeps of it.
    EXPECT_EQ(answer([&](auto done) {
                  // The fetch completes with two arguments, and the lambda passes just the error
                  // on to the one-argument completion that answer supplies.
                  device->userService()->fetchUserInfos({"bob"}, [done](auto&, auto& error) { done(error); });
              }),
              0);
    // Carol's profile changes before bob's, so a wrongly delivered notice about her would stand in
    // the lists compared below.
    ImLocalService::shared()->setUserProfile("carol", {{"nickName", "Caroline"}});
    ImLocalService::shared()->setUserProfile("bob", {{"nickName", "Robert"}});
    testing::waitForIdle();

    EXPECT_EQ(bobHears->calls, (std::vector<std::string>{"info bob Robert"})) << "his own profile";
    for (const auto& heard : {aliceHears, laptopHears}) {
        EXPECT_EQ(heard->calls, (std::vector<std::string>{"info bob Robert"}))
            << "bob is alice's friend, carol is not";
    }
    EXPECT_EQ(device->userService()->userInfo("bob")->userInfo->nickName, "Robert");
}

TEST_F(ImUserObserversTest, AnOwnProfileChangeIsKeptByTheServiceAndHeardOnEveryDeviceOfTheAccount) {
    auto& alice = *device->userService();
    EXPECT_EQ(answer([&](auto done) { alice.updateMyUserInfo({{ImUserInfoFieldNick, "Ally"}}, done); }), 0);
    // The gender is given as a number, unlike the text fields around it.
    EXPECT_EQ(answer([&](auto done) { alice.updateMyUserInfo({{ImUserInfoFieldGender, 2}}, done); }), 0);
    const std::pair<ImUserInfoField, const char*> texts[] = {
        {ImUserInfoFieldAvatar, "http://127.0.0.1/a.jpg"},
        {ImUserInfoFieldSign, "hi"},
        {ImUserInfoFieldEmail, "a@b"},
        {ImUserInfoFieldBirth, "1985-07-05"},
        {ImUserInfoFieldMobile, "138"},
    };
    for (const auto& [tag, text] : texts) {
        EXPECT_EQ(answer([&](auto done) { alice.updateMyUserInfo({{tag, text}}, done); }), 0) << tag;
    }
    // The signature was set to "hi" in the loop above, so an empty value has something to clear.
    EXPECT_EQ(answer([&](auto done) {
                  alice.updateMyUserInfo({{ImUserInfoFieldSign, ""}}, done);
              }),
              0)
        << "an empty text clears the field";

    const auto onLaptop = laptop->userService()->userInfo("alice");
    ASSERT_TRUE(onLaptop && onLaptop->userInfo) << "a device knows its own account's profile";
    const auto& info = *onLaptop->userInfo;
    EXPECT_EQ(info.nickName, "Ally") << "the other fields were left as they were";
    EXPECT_EQ(info.gender, 2);
    EXPECT_EQ(info.avatarUrl, "http://127.0.0.1/a.jpg");
    // A change of the avatar field sets the thumbnail address as well; the test never sets that
    // one itself.
    EXPECT_EQ(info.thumbAvatarUrl, "http://127.0.0.1/a.jpg");
    EXPECT_EQ(info.sign, "");
    EXPECT_EQ(info.email, "a@b");
    EXPECT_EQ(info.birth, "1985-07-05");
    EXPECT_EQ(info.mobile, "138");
    for (const auto& heard : {aliceHears, laptopHears}) {
        // One notice for each successful change: the nickname, the gender, five texts and the
        // cleared signature make 1 + 1 + 5 + 1 = 8.
        ASSERT_EQ(heard->calls.size(), 8u);
        EXPECT_EQ(heard->calls.front(), "info alice Ally");
    }
}

TEST_F(ImUserObserversTest, TheBlackListIsHeardOnTheAccountsDevicesWhenItChanges) {
    auto& alice = *device->userService();
    EXPECT_EQ(answer([&](auto done) { alice.addToBlackList("carol", done); }), 0);
    EXPECT_EQ(answer([&](auto done) { laptop->userService()->removeFromBlackList("carol", done); }), 0);
    // The failure is armed under the method's name, so the next addToBlackList is refused with
    // this code.
    ImLocalService::shared()->failNextCall("addToBlackList", kImErrorNotConnected);
    EXPECT_EQ(answer([&](auto done) { alice.addToBlackList("dave", done); }), kImErrorNotConnected);
    // The switch is changed successfully and still adds no entry to the recorders.
    EXPECT_EQ(answer([&](auto done) { alice.updateNotifyStateForUser(false, "dave", done); }), 0);

    for (const auto& heard : {aliceHears, laptopHears}) {
        EXPECT_EQ(heard->calls, (std::vector<std::string>{"black list", "black list"}))
            << "the refused change and the alert switch are not black-list changes";
    }
    EXPECT_TRUE(bobHears->calls.empty());
}

}  // namespace
}  // namespace parlivo
