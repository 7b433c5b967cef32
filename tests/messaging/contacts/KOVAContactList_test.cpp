// The contact rows and their grouping: the friends by the initial of their names, "#" last and
// the own account left out; the utility rows' badges.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/contacts/list/KOVAContactDataMember.h"
#include "messaging/contacts/list/KOVAContactUtilCell.h"
#include "messaging/contacts/list/KOVAContactUtilMember.h"
#include "messaging/contacts/list/KOVAGroupedContacts.h"
#include "messaging/views/KOVABadgeView.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Label.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

// Works on the grouped contacts and the cells directly, with no page around them. Names come from
// the table provider, so a test decides how each account is spelled.
class KOVAContactListTest : public testing::MessagingServiceTest {
  protected:
    // The kit is shared by the whole process. The provider goes in after the base setup and comes
    // out before the base teardown, so no later test sees this fixture's names.
    void SetUp() override {
        MessagingServiceTest::SetUp();
        ChatKit::shared().setProvider(provider);
    }
    void TearDown() override {
        ChatKit::shared().setProvider(nullptr);
        MessagingServiceTest::TearDown();
    }

    // alice signed in with one friend per name (accounts "u0", "u1" …), and herself on her own
    // friend list.
    void signInWithFriendsNamed(const std::vector<std::string>& names) {
        std::vector<testing::ImAccountSpec> accounts;
        // alice stands on her own friend list, so each test that signs in through here also covers
        // leaving her out.
        std::vector<std::pair<std::string, std::string>> friends{{"alice", ""}};
        provider->userNames["alice"] = "Alice";
        for (std::size_t at = 0; at < names.size(); ++at) {
            // The account follows the position of the name: for {"Bob", "Ben"} Bob is "u0" and Ben
            // "u1".
            const auto account = "u" + std::to_string(at);
            accounts.push_back({account});
            friends.emplace_back(account, "");
            provider->userNames[account] = names[at];
        }
        accounts.push_back({"alice", friends});
        declare(accounts);
        // Comes after the declaration, so the friends are already in place when alice signs in.
        ASSERT_TRUE(signIn(*device, "alice"));
    }

    // Each group as its title followed by its members' names.
    static std::vector<std::vector<std::string>> groupsOf(const KOVAGroupedDataCollection& collection) {
        std::vector<std::vector<std::string>> groups;
        for (int group = 0; group < collection.groupCount(); ++group) {
            // A group without a title shows as "?" and one without members as a bare title, so a
            // failed lookup appears in the comparison as a mismatch.
            std::vector<std::string> shown{collection.titleOfGroup(group).value_or("?")};
            for (const auto& member :
                 collection.membersOfGroup(group).value_or(std::vector<KOVAGroupMember>{})) {
                shown.push_back(std::dynamic_pointer_cast<KOVAContactDataMember>(member)->showName());
            }
            groups.push_back(shown);
        }
        return groups;
    }

    std::shared_ptr<testing::TableDataProvider> provider = std::make_shared<testing::TableDataProvider>();
};

TEST_F(KOVAContactListTest, FriendsAreGroupedByInitialWithTheOthersLastAndSortedByTheirInitials) {
    // Inside "Z" the initials "zed" < "zoe" < "zs" decide, not the names ("Zoe" < "zed" by code)
    // nor the full spellings ("zhangsan" < "zoe"). Names without a Latin initial go under "#",
    // ordered by their initials' code units ("" < " " < "0" < "@" < "é" < the emoji).
    signInWithFriendsNamed({"Zoe", "张三", "zed", "lily", "Bob", "😀", "007", "@home", " ", "Émile", ""});

    // The constructor takes no arguments and collects the friends of whoever is signed in, so it
    // has to run after the sign-in.
    const KOVAGroupedContacts contacts;

    // Eleven names went in and eleven come out: one under "B", one under "L", three under "Z" and
    // six under "#". A name that is lost or listed twice would show here.
    EXPECT_THAT(groupsOf(contacts), ElementsAre(ElementsAre("B", "Bob"), ElementsAre("L", "lily"),
                                                ElementsAre("Z", "zed", "Zoe", "张三"),
                                                ElementsAre("#", "", " ", "007", "@home", "Émile", "😀")));
    // By code unit "#" would sort before "B", so its place at the end is a rule of its own and not
    // a result of plain sorting.
    EXPECT_THAT(contacts.sortedGroupTitles(), ElementsAre("B", "L", "Z", "#"));
    EXPECT_FALSE(contacts.memberOfId("alice")) << "the own account is never listed";
}

// With nobody to list, not even "#" appears: a group exists only when it has a member.
TEST_F(KOVAContactListTest, NoFriendsMakeNoGroups) {
    declare({{"alice"}});
    ASSERT_TRUE(signIn(*device, "alice"));
    const KOVAGroupedContacts contacts;
    EXPECT_EQ(contacts.groupCount(), 0);
    EXPECT_TRUE(contacts.sortedGroupTitles().empty());
}

// Two members are equal when their user ids are. The first pair differs in name and avatar but
// shares "bob"; the other pair shares the name but not the id.
TEST_F(KOVAContactListTest, RowsOfOneUserAreEqualWhateverInfoTheyWereMadeFrom) {
    const KOVAContactDataMember first(ChatKitInfo{"bob", "Bob", "http://127.0.0.1/a.png", {}, {}});
    const KOVAContactDataMember renamed(ChatKitInfo{"bob", "小白", {}, {}, {}});
    const KOVAContactDataMember other(ChatKitInfo{"carol", "Bob", {}, {}, {}});
    EXPECT_TRUE(first == renamed);
    EXPECT_FALSE(first == other) << "the same name is not the same user";
}

TEST_F(KOVAContactListTest, ARowOfTheSameUserFromAnotherListLeavesTheGroups) {
    signInWithFriendsNamed({"Bob", "Ben"});
    KOVAGroupedContacts contacts;
    // The member passed in is a new object, not the one in the group, so it is found by its user
    // id "u0". "B" stays because Ben is still in it.
    contacts.removeGroupMember(std::make_shared<KOVAContactDataMember>(ChatKitInfo{"u0", "Bob", {}, {}, {}}));
    EXPECT_THAT(groupsOf(contacts), ElementsAre(ElementsAre("B", "Ben")));
}

TEST_F(KOVAContactListTest, AUtilityRowsBadgeShowsOnlyForACountOtherThanZero) {
    struct Case {
        std::string badge;
        bool shown;
    };
    // "abc" is not a number and counts as zero, so it is hidden like "" and "0".
    for (const auto& c : {Case{"", false}, Case{"0", false}, Case{"abc", false}, Case{"3", true}}) {
        SCOPED_TRACE("badge \"" + c.badge + "\"");
        auto cell = ui::make<KOVAContactUtilCell>(ui::TableViewCellStyle::Default, "KOVAContactUtilItem");
        cell->refreshWithContactItem(std::make_shared<KOVAContactUtilMember>(KOVAContactUtilMember::Fields{
            "验证提醒", c.badge, nullptr, "KOVASystemNotificationViewController", {}, {}}));
        EXPECT_EQ(!cell->badgeView()->isHidden(), c.shown);
        // Hiding changes only the visibility: the badge keeps the text it was given, even "abc".
        EXPECT_EQ(cell->badgeView()->badgeValue(), c.badge);
        EXPECT_EQ(cell->textLabel()->text(), "验证提醒");
    }
}

}  // namespace
}  // namespace parlivo
