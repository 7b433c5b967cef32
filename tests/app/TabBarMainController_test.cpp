/*
 * Drives TabBarMainController through the screen driver and checks its tabs, its badges and its
 * reset. The fixture signs in a user and a messaging account and then starts the service manager;
 * a test usually sets unread counts, calls showTabs() and reads the result from the screen. The
 * messaging badge is expected to be the sum of three sources: unread messages, system
 * notifications such as friend requests, and stored custom notifications. Changes to these do not
 * reach the screen within the call that makes them, so the tests settle or wait for idle before
 * they compare.
 */
#include "app/TabBarMainController.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "foundation/BaseNavigationController.h"
#include "foundation/BaseViewController.h"
#include "messaging/managers/KOVACustomNotificationDB.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImNotificationObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/support/messaging/ServicePosts.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

constexpr const char* kAccount = "student01";
const ImSession kFriendChat = ImSession::make("teacher01", ImSessionType::P2P);
const ImSession kClassChat = ImSession::make("class-7", ImSessionType::Team);

using Badges = std::vector<std::string>;  // per tab, "" for no badge

// A screen showing its name that writes down how it was taken off the screen.
class NamedScreen : public BaseViewController {
  public:
    // The log is not owned: it has to outlive the screen, because viewWillDisappear() writes to
    // it. Without a log the screen records nothing.
    NamedScreen(std::string name, std::vector<std::string>* log = nullptr)
        : name_(std::move(name)), log_(log) {}

    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        setTitle(name_);
    }
    void viewWillDisappear(bool animated) override {
        BaseViewController::viewWillDisappear(animated);
        if (log_) {
            // Entries read like "成员 animated" or "成员 at once", so comparing the log checks the
            // order of closing and the use of animation together.
            log_->push_back(name_ + (animated ? " animated" : " at once"));
        }
    }

  private:
    std::string name_;
    std::vector<std::string>* log_;
};

class TabBarMainControllerTest : public testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The class and messaging tabs open for a signed-in user only.
        signInLocally(1001);
        // The account has to be registered with the local service before the client logs in with
        // the same token. Settling afterwards lets the login complete before the service manager
        // starts.
        ImLocalService::shared()->registerAccount(kAccount, "im-token");
        ImClient::instance()->loginService()->login(kAccount, "im-token", [](const auto&) {});
        driver.settle();
        KOVAServiceManager::sharedManager()->start();
    }

    // The unread counts as the messaging service and the custom notification store hold them.
    void setCounts(std::int64_t messages, std::int64_t requests, int customNotifications) {
        // The first two numbers are absolute and replace what was there, while custom
        // notifications are added one by one. A second call would therefore add to the store
        // instead of setting its count.
        ImLocalService::shared()->setRecentSessionUnreadCount(kAccount, kFriendChat, messages);
        ImLocalService::shared()->setSystemNotificationUnreadCount(kAccount, requests);
        for (int index = 0; index < customNotifications; ++index) {
            storeCustomNotification();
        }
        driver.settle();
    }

    // Stored without the change notification, as a notice that is not counted at once.
    static void storeCustomNotification() {
        KOVACustomNotificationObject notification;
        notification.sender = "teacher01";
        notification.receiver = kAccount;
        notification.content = R"({"id":2})";
        notification.needBadge = true;
        // ASSERT_TRUE leaves just this helper. A failed save marks the test as failed, but the
        // calling test carries on.
        ASSERT_TRUE(KOVACustomNotificationDB::sharedInstance()->saveNotification(notification));
    }

    // shownBadges() and tabTitles() dereference tabBar_, so this has to run before either of them.
    void showTabs() { tabBar_ = showInTabBar(); }

    // The badge each tab shows on screen.
    Badges shownBadges() const {
        // Starts with an empty text per button, then puts each badge found on screen into the slot
        // of the button that is its superview. A badge "6" inside the third button gives {"", "",
        // "6", ""}.
        Badges badges(tabBar_->tabBar()->buttons().size());
        for (const auto& badge : driver.findAllById("badge")) {
            const auto& buttons = tabBar_->tabBar()->buttons();
            for (std::size_t index = 0; index < buttons.size(); ++index) {
                if (badge->superview() == buttons[index]) {
                    // Relies on the badge's label being its first subview: at(0) throws if there
                    // is none, and a view of another type would make the cast null.
                    badges[index] = std::dynamic_pointer_cast<ui::Label>(badge->subviews().at(0))->text();
                }
            }
        }
        return badges;
    }

    // The titles of the tab bar's buttons, left to right.
    std::vector<std::string> tabTitles() const {
        std::vector<std::string> titles;
        for (const auto& button : tabBar_->tabBar()->buttons()) {
            for (const auto& subview : button->subviews()) {
                // Looks at direct subviews only. A badge's label lies one level deeper, inside the
                // badge view, so its number is not taken for a title.
                if (const auto label = std::dynamic_pointer_cast<ui::Label>(subview)) {
                    titles.push_back(label->text());
                }
            }
        }
        return titles;
    }

    // The root stays at the front however many screens are pushed; front() needs a stack that is
    // not empty.
    std::shared_ptr<ui::ViewController> rootOf(const std::shared_ptr<BaseNavigationController>& navigation) {
        return navigation->viewControllers().front();
    }

    // Null until showTabs() is called.
    std::shared_ptr<TabBarMainController> tabBar_;
};

TEST_F(TabBarMainControllerTest, FourTabsWithTheirRootScreensAndTheFirstSelected) {
    // Each tab has two pictures, one for the unselected state (未选) and one for the selected state
    // (选中). The files and the folder setting are in place before showTabs() builds the tabs that
    // use them.
    const std::string images = home() + "/bundle-images";
    std::filesystem::create_directories(images);
    for (const char* name : {"学习_未选", "学习_选中", "班级_未选", "班级_选中", "Brimvale_未选",
                             "Brimvale_选中", "我_未选", "我_选中"}) {
        const Data png = testing::tinyPng(50, 50, 0x29, 0x87, 0xD2);
        std::ofstream(images + "/" + name + "@2x.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    ui::Image::setImagesFolderForTesting(images);
    showTabs();
    const std::string snapshot = driver.snapshot();
    // The first tab is selected at the start, so it shows its 选中 picture while the other three
    // show 未选.
    for (const char* image : {"image=学习_选中", "image=班级_未选", "image=Brimvale_未选", "image=我_未选"}) {
        EXPECT_NE(snapshot.find(image), std::string::npos) << image << "\n" << snapshot;
    }
    // The last tab is titled 我的 although its pictures are named 我, so titles cannot be derived
    // from picture names.
    EXPECT_EQ(tabTitles(), (std::vector<std::string>{"学习", "班级", "Brimvale", "我的"}));
    EXPECT_EQ(driver.find<ui::Label>("班级")->textColor().hexString(), "#919191");

    // The messaging tab's item and its screen have different titles.
    driver.tap("Brimvale");
    EXPECT_TRUE(driver.exists("消息")) << driver.snapshot();
    // Selecting a tab changes its title colour as well as its picture: the unselected 班级 above has
    // #919191.
    EXPECT_EQ(driver.find<ui::Label>("Brimvale")->textColor().hexString(), "#2987D2");
    EXPECT_NE(driver.snapshot().find("image=Brimvale_选中"), std::string::npos);

    // Only the roots keep the tab bar.
    EXPECT_TRUE(driver.existsKind("TabBar"));
    tabBar_->navMessage()->pushViewController_animated(std::make_shared<NamedScreen>("会话"), false);
    testing::waitForIdle();  // with the requests the tabs sent as they showed
    EXPECT_FALSE(driver.existsKind("TabBar"));
}

TEST_F(TabBarMainControllerTest, MessagingBadgeIsTheSumAsSoonAsTheTabsAreBuilt) {
    // 3 messages, 1 request and 2 custom notifications make the 6 expected below. They are set
    // before the tabs exist, so the badge has to come from reading the counts and not from hearing
    // a change.
    setCounts(3, 1, 2);
    showTabs();
    EXPECT_EQ(shownBadges(), (Badges{"", "", "6", ""}));

    // Reports that leave the three numbers as they are change nothing.
    ImLocalService::shared()->setRecentSessionUnreadCount(kAccount, kFriendChat, 3);
    ImLocalService::shared()->setSystemNotificationUnreadCount(kAccount, 1);
    NotificationCenter::defaultCenter().post("KOVACustomNotificationCountChanged");
    testing::waitForIdle();
    EXPECT_EQ(shownBadges(), (Badges{"", "", "6", ""}));
}

TEST_F(TabBarMainControllerTest, MessagingBadgeFollowsEachSource) {
    setCounts(3, 2, 0);
    showTabs();
    ASSERT_EQ(shownBadges()[2], "5");

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* badge;  // "" for none
    };
    auto& service = *ImLocalService::shared();
    // The steps build on each other and must keep their order. From 5 (3 messages and 2 requests),
    // a third request gives 6, four messages in a new chat 10, and removing that chat 6 again. A
    // custom notification gives 7, deleting the friend's 3 messages 4, reading the custom
    // notification 3, and clearing the 3 requests leaves no badge.
    const Step steps[] = {
        {"a friend request more", [&] { service.setSystemNotificationUnreadCount(kAccount, 3); }, "6"},
        {"a new conversation", [&] { service.setRecentSessionUnreadCount(kAccount, kClassChat, 4); }, "10"},
        {"that conversation removed", [&] { service.removeRecentSession(kAccount, kClassChat); }, "6"},
        {"a counted custom notification",
         [&] {
             storeCustomNotification();
             // Storing alone announces nothing, so the change is posted by hand, after the store
             // already holds the new notification.
             NotificationCenter::defaultCenter().post("KOVACustomNotificationCountChanged");
         },
         "7"},
        {"one conversation's messages deleted",
         [&] { service.deleteAllMessagesInSession(kAccount, kFriendChat); }, "4"},
        {"custom notifications read",
         [&] {
             KOVACustomNotificationDB::sharedInstance()->markAllNotificationsAsRead();
             NotificationCenter::defaultCenter().post("KOVACustomNotificationCountChanged");
         },
         "3"},
        {"requests handled", [&] { service.setSystemNotificationUnreadCount(kAccount, 0); }, ""},
    };
    for (const auto& step : steps) {
        step.change();
        testing::waitForIdle();
        EXPECT_EQ(shownBadges(), (Badges{"", "", step.badge, ""})) << step.what;
    }
    // shownBadges() would also give "" for a badge with an empty text, so the absence of the badge
    // view is checked separately.
    EXPECT_FALSE(driver.existsId("badge"));
}

TEST_F(TabBarMainControllerTest, AllMessagesDeletedLeavesTheRequests) {
    setCounts(3, 2, 0);
    // A second conversation makes the total 3 + 4 + 2 = 9, so the deletion below has to clear both
    // chats to leave the 2 requests.
    ImLocalService::shared()->setRecentSessionUnreadCount(kAccount, kClassChat, 4);
    showTabs();
    ASSERT_EQ(shownBadges()[2], "9");

    ImLocalService::shared()->deleteAllMessages(kAccount);
    testing::waitForIdle();
    EXPECT_EQ(shownBadges(), (Badges{"", "", "2", ""}));
}

TEST_F(TabBarMainControllerTest, NoBadgeAtAllWhenNothingIsUnread) {
    showTabs();
    EXPECT_FALSE(driver.existsId("badge")) << driver.snapshot();
    // A count of 0 must not appear as text anywhere on screen either.
    EXPECT_EQ(driver.findAll("0").size(), 0u);
}

TEST_F(TabBarMainControllerTest, BadgeByIndex) {
    showTabs();
    struct Case {
        std::int32_t index;
        std::int32_t value;
        Badges badges;
    };
    // The messaging tab hides 0 but shows -1, so the rule is "not zero" rather than "positive".
    // There are four tabs, so the indexes 4, 5 and -1 match none and must leave all badges empty.
    const Case cases[] = {
        {0, 0, {"0", "", "", ""}},  // only the messaging tab hides a 0
        {3, 12, {"", "", "", "12"}}, {2, 0, {"", "", "", ""}}, {2, -1, {"", "", "-1", ""}},
        {5, 7, {"", "", "", ""}},    {4, 7, {"", "", "", ""}}, {-1, 7, {"", "", "", ""}},
    };
    for (const auto& [index, value, badges] : cases) {
        // Builds the tabs anew for each case. Otherwise a badge from an earlier case, such as the
        // 12 on the last tab, would still be there when all four are compared.
        tabBar_->initWithMainTab();
        tabBar_->badgeValueOfIndex_badgeValue(index, value);
        testing::waitForIdle();
        EXPECT_EQ(shownBadges(), badges) << index << ", " << value;
    }
}

TEST_F(TabBarMainControllerTest, ResetClosesStacksPresentedOverTheClassTabAndRebuildsEveryTab) {
    setCounts(1, 0, 0);
    showTabs();
    std::vector<std::string> closed;
    driver.tap("班级");
    // Taken from the navigation stack so that the root itself does the presenting, even with
    // another screen pushed on top of it.
    const auto classRoot = rootOf(tabBar_->navClass());
    tabBar_->navClass()->pushViewController_animated(std::make_shared<NamedScreen>("成员"), false);
    driver.settleMidFlight();
    const auto notice = ui::NavigationController::withRootViewController<BaseNavigationController>(
        std::make_shared<NamedScreen>("发布通知", &closed));
    classRoot->presentViewController_animated_completion(notice, true);
    driver.settleMidFlight();
    const auto picker = ui::NavigationController::withRootViewController<BaseNavigationController>(
        std::make_shared<NamedScreen>("选择班级", &closed));
    // Presented from the notice's own root, so two stacks now lie over the class tab, one on top
    // of the other.
    rootOf(notice)->presentViewController_animated_completion(picker, true);
    driver.settleMidFlight();
    ASSERT_TRUE(driver.exists("选择班级"));
    // These strong references keep the old stacks alive. Without them a new stack could be
    // allocated at an old address and look unchanged in the comparison below.
    const std::vector<std::shared_ptr<BaseNavigationController>> before = {
        tabBar_->navMainPage(), tabBar_->navClass(), tabBar_->navMessage(), tabBar_->navPersonal()};
    // A count the tab bar has not heard of yet: only the reset reads it.
    storeCustomNotification();
    // Opening the picker covered the notice and may have logged an entry. Clearing leaves just
    // what the reset itself closes.
    closed.clear();

    tabBar_->tabbarClearHistory();
    driver.settleMidFlight();

    // The topmost stack has to go first, and both without animation.
    EXPECT_EQ(closed, (std::vector<std::string>{"选择班级 at once", "发布通知 at once"}));
    EXPECT_FALSE(driver.exists("选择班级"));
    EXPECT_FALSE(driver.exists("发布通知"));
    // The class tab was selected before the reset, so index 0 shows that the selection went back
    // to the start.
    EXPECT_EQ(tabBar_->selectedIndex(), 0);
    EXPECT_TRUE(driver.exists("学习"));
    const std::vector<std::shared_ptr<BaseNavigationController>> after = {
        tabBar_->navMainPage(), tabBar_->navClass(), tabBar_->navMessage(), tabBar_->navPersonal()};
    for (std::size_t index = 0; index < after.size(); ++index) {
        EXPECT_NE(after[index], before[index]) << "tab " << index;
        EXPECT_NE(rootOf(after[index]), rootOf(before[index])) << "tab " << index;
    }
    // One unread message plus the notification stored just before the reset. A total carried over
    // from before would still read 1.
    EXPECT_EQ(shownBadges(), (Badges{"", "", "2", ""}));
    driver.tap("班级");
    EXPECT_FALSE(driver.exists("成员"));
    EXPECT_TRUE(driver.existsKind("TabBar"));
}

TEST_F(TabBarMainControllerTest, ResetLeavesAPresentedScreenOutsideAnyStack) {
    showTabs();
    const auto oldMainPage = tabBar_->navMainPage();
    oldMainPage->pushViewController_animated(std::make_shared<NamedScreen>("单元列表"), false);
    driver.settleMidFlight();
    // A plain view controller without a navigation stack, unlike the notice and picker of the
    // previous test, which the reset closes.
    auto tip = std::make_shared<ui::ViewController>();
    auto label = ui::Label::create({20, 200, 280, 21});
    label->setText("全屏提示");
    tip->view()->addSubview(label);
    rootOf(oldMainPage)->presentViewController_animated_completion(tip, false);
    driver.settleMidFlight();

    tabBar_->tabbarClearHistory();
    driver.settleMidFlight();

    EXPECT_TRUE(driver.exists("全屏提示"));
    EXPECT_NE(tabBar_->navMainPage(), oldMainPage);
    // The reset left the tip on screen, so the test takes it down itself to see what lies
    // underneath: the rebuilt tabs, without the screen pushed earlier.
    tip->dismissViewControllerAnimated_completion(false);
    driver.settleMidFlight();
    EXPECT_FALSE(driver.exists("单元列表"));
    EXPECT_TRUE(driver.existsKind("TabBar")) << driver.snapshot();
}

TEST_F(TabBarMainControllerTest, MessagingBadgeCountsWhatAnotherAccountSends) {
    auto& service = *ImLocalService::shared();
    service.registerAccount("teacher01", "teacher-token");
    // The teacher is the group's sole member at first, so the later step can still invite the
    // student.
    service.putTeam({"class-7", "Class 7", ImTeamTypeAdvanced, "teacher01", {"teacher01"}});
    // A client of its own lets the teacher be logged in beside the student, who uses the shared
    // instance.
    const auto teacher = ImClient::create(kImClientTypeComputer);
    teacher->loginService()->login("teacher01", "teacher-token", [](const auto&) {});
    driver.settle();
    showTabs();

    const auto send = [&](std::shared_ptr<ImMessageObject> object, bool counted = true) {
        auto message = std::make_shared<ImMessage>();
        message->text = "from the teacher";
        message->messageObject = std::move(object);
        message->setting.shouldBeCounted = counted;
        teacher->chatService()->sendMessage(message, ImSession::make(kAccount, ImSessionType::P2P));
    };
    // Notices are the service's own to post.
    const auto post = [&](std::shared_ptr<ImMessageObject> object) {
        auto message = std::make_shared<ImMessage>();
        message->text = "from the teacher";
        message->messageObject = std::move(object);
        testing::postFromService("teacher01", message, ImSession::make(kAccount, ImSessionType::P2P));
    };
    // Generic, so the concrete type is kept and the `url` of that type can be set before the
    // pointer is converted to the base message object.
    const auto withUrl = [](auto object) {
        object->url = "http://127.0.0.1/file";
        return object;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* badge;  // "" for none
    };
    // A running total again, so the order matters. Six sent messages and one notice make 7, and
    // the uncounted message leaves it there. The invitation adds a system notification (8) and the
    // custom one makes 9. Reading the chat takes off its 7, leaving 2, and marking the invitation
    // as seen leaves the custom notification alone.
    const Step steps[] = {
        {"text", [&] { send(nullptr); }, "1"},
        {"image", [&] { send(withUrl(std::make_shared<ImImageObject>())); }, "2"},
        {"audio", [&] { send(withUrl(std::make_shared<ImAudioObject>())); }, "3"},
        {"video", [&] { send(withUrl(std::make_shared<ImVideoObject>())); }, "4"},
        {"location", [&] { send(std::make_shared<ImLocationObject>()); }, "5"},
        {"file", [&] { send(withUrl(std::make_shared<ImFileObject>())); }, "6"},
        {"team notification", [&] { post(std::make_shared<ImNotificationObject>()); }, "7"},
        {"a message not counted", [&] { send(nullptr, false); }, "7"},
        {"an invitation into the class group",
         [&] { teacher->teamService()->addUsers({kAccount}, "class-7", "join us", nullptr); }, "8"},
        {"a counted custom notification",
         [&] {
             storeCustomNotification();
             NotificationCenter::defaultCenter().post("KOVACustomNotificationCountChanged");
         },
         "9"},
        {"the chat read",
         [&] {
             ImClient::instance()->conversationService()->markAllMessagesReadInSession(
                 ImSession::make("teacher01", ImSessionType::P2P));
         },
         "2"},
        {"the invitation seen",
         [&] { ImClient::instance()->systemNotificationService()->markAllNotificationsAsRead(); }, "1"},
    };
    for (const auto& step : steps) {
        step.change();
        testing::waitForIdle();
        EXPECT_EQ(shownBadges(), (Badges{"", "", step.badge, ""})) << step.what;
    }
}

}  // namespace
}  // namespace parlivo
