/*
 * Checks the friend list that a client reads through its user service. A test declares accounts
 * with their friends and aliases in the shared local service, signs clients in, then compares what
 * myFriends and userInfo return with the declaration. Friendship is one-sided: a user can be a
 * friend of one account, carry another alias under a second and be unknown to a third. Changes
 * answer through a completion, so waitForIdle runs before a captured answer is read.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImUserService.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

// Each friend as "id/alias".
std::vector<std::string> friendLines(ImClient& client) {
    std::vector<std::string> lines;
    for (const auto& user : client.userService()->myFriends()) {
        lines.push_back(user.userId + "/" + user.alias);
    }
    return lines;
}

using ImUserFriendsTest = testing::MessagingServiceTest;

TEST_F(ImUserFriendsTest, FriendsComeWithTheProfilesTheServiceKeeps) {
    declare({{"alice", {{"bob", "Bobby"}, {"carol", ""}}}, {"bob"}, {"carol"}});
    ImLocalService::shared()->setUserProfile("bob",
                                             {{"nickName", "Robert"}, {"avatarUrl", "http://a/b.png"}});
    ASSERT_TRUE(signIn(*device, "alice"));

    const auto friends = device->userService()->myFriends();
    // The size is asserted first because the checks below index the list.
    ASSERT_EQ(friends.size(), 2u);
    ASSERT_TRUE(friends[0].userInfo);
    EXPECT_EQ(friends[0].userInfo->nickName, "Robert");
    EXPECT_EQ(friends[0].userInfo->avatarUrl, "http://a/b.png");
    EXPECT_FALSE(friends[1].userInfo) << "carol has no profile";
}

// One user looked up by id is a friend only among the signed-in account's own friends, with the
// alias that account gave it.
TEST_F(ImUserFriendsTest, AUserLookedUpIsAFriendOnlyOfTheAccountThatListsIt) {
    // Dave lists both users under other aliases, so a lookup that ignored the signed-in account
    // would find carol, or return "B" instead of "Bobby".
    declare(
        {{"alice", {{"bob", "Bobby"}}}, {"bob"}, {"carol"}, {"dave", {{"carol", "Carrie"}, {"bob", "B"}}}});
    ImLocalService::shared()->setUserProfile("bob", {{"nickName", "Robert"}});
    ASSERT_TRUE(signIn(*device, "alice"));

    const auto bob = device->userService()->userInfo("bob");
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->alias, "Bobby");
    ASSERT_TRUE(bob->userInfo);
    EXPECT_EQ(bob->userInfo->nickName, "Robert");
    EXPECT_FALSE(device->userService()->userInfo("carol")) << "dave's friend, not alice's";

    // Empty stands for success as well as for no answer yet, so a value found below proves that an
    // error came back.
    std::optional<ImError> answer;
    device->userService()->updateUser({"carol", "C"},
                                      [&](const std::optional<ImError>& error) { answer = error; });
    testing::waitForIdle();
    EXPECT_TRUE(answer) << "no alias for a user who is not alice's friend";
    EXPECT_EQ(ImLocalService::shared()->friends("dave")[0].alias, "Carrie");
}

TEST_F(ImUserFriendsTest, TheFriendListIsTheAccountsOwnOnEveryDevice) {
    declare({{"alice", {{"bob", "Bobby"}}}, {"bob"}, {"carol"}});
    const auto laptop = ImClient::create(kImClientTypeComputer);
    EXPECT_TRUE(friendLines(*device).empty()) << "no account signed in";
    ASSERT_TRUE(signIn(*device, "alice"));
    ASSERT_TRUE(signIn(*laptop, "alice"));
    ASSERT_TRUE(signIn(*phone, "bob"));
    EXPECT_EQ(friendLines(*device), (std::vector<std::string>{"bob/Bobby"}));
    EXPECT_EQ(device->userService()->userInfo("bob")->alias, "Bobby");
    EXPECT_TRUE(friendLines(*phone).empty()) << "a friend is listed on the side that made it";

    // Success is an empty optional, so the answer starts out as an error and a completion that
    // never runs fails the check.
    std::optional<ImError> answer = ImError{-1, "not yet"};
    device->userService()->requestFriend({"carol", ImUserOperationAdd, ""},
                                         [&](const std::optional<ImError>& error) { answer = error; });
    testing::waitForIdle();
    EXPECT_EQ(answer, std::nullopt);
    // Carol was added through the other client. She comes after bob, and her empty alias leaves
    // nothing behind the slash.
    EXPECT_EQ(friendLines(*laptop), (std::vector<std::string>{"bob/Bobby", "carol/"}))
        << "the other device of the account sees the new friend";
    EXPECT_EQ(ImLocalService::shared()->friends("alice").size(), 2u) << "kept by the service";

    // Alice has added carol by now, which must not put alice on carol's own list.
    const auto web = ImClient::create(kImClientTypeWeb);
    ASSERT_TRUE(signIn(*web, "carol"));
    EXPECT_TRUE(friendLines(*web).empty()) << "another account, its own list";
}

}  // namespace
}  // namespace parlivo
