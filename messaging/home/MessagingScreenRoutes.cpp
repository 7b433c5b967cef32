#include <algorithm>
#include <memory>
#include <utility>

#include "messaging/calls/KOVANetChatViewController.h"
#include "messaging/calls/KOVAVideoChatViewController.h"
#include "messaging/contacts/card/KOVAPersonalCardViewController.h"
#include "messaging/contacts/friends/KOVABlackListViewController.h"
#include "messaging/history/KOVASessionLocalHistoryViewController.h"
#include "messaging/history/KOVASessionRemoteHistoryViewController.h"
#include "messaging/home/KOVAMainTabController.h"
#include "messaging/home/MessageController.h"
#include "messaging/log/KOVALogViewController.h"
#include "messaging/notifications/KOVACustomSysNotificationViewController.h"
#include "messaging/notifications/KOVASystemNotificationViewController.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/session/KOVASessionViewController.h"
#include "messaging/settings/profile/KOVAUserInfoSettingViewController.h"
#include "messaging/teams/cards/ZYNAdvancedTeamCardViewController.h"
#include "messaging/teams/cards/ZYNNormalTeamCardViewController.h"
#include "messaging/teams/join/KOVASearchTeamViewController.h"
#include "messaging/teams/lists/KOVATeamListViewController.h"
#include "messaging/viewers/KOVAAudio2TextViewController.h"
#include "messaging/viewers/KOVAFilePreViewController.h"
#include "messaging/viewers/KOVAFileTransSelectViewController.h"
#include "messaging/viewers/KOVAGalleryViewController.h"
#include "messaging/viewers/KOVAGalleryViewControllerSingleView.h"
#include "messaging/viewers/KOVALocationViewController.h"
#include "messaging/viewers/KOVAVideoViewController.h"
#include "messaging/viewers/SingleSnapView.h"
#include "messaging/whiteboard/KOVAWhiteboardViewController.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImTeam.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayerTransition.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace parlivo {

namespace {

constexpr double kCallPushSeconds = 0.25;

void pushOver(ui::ViewController& from, std::shared_ptr<ui::ViewController> screen) {
    if (const auto navigation = from.navigationController()) {
        navigation->pushViewController_animated(std::move(screen), true);
    }
}

std::shared_ptr<KOVANetChatViewController> callScreen(CallKind kind, const std::string& caller,
                                                      std::uint64_t callId) {
    if (kind == CallKind::Video) {
        return KOVANetChatViewController::initWithCaller_callId<KOVAVideoChatViewController>(caller, callId);
    }
    return KOVANetChatViewController::initWithCaller_callId<KOVAAudioChatViewController>(caller, callId);
}

// A call screen comes in from the top, not from the side, over a stack without its bar.
void pushCallScreen(ui::NavigationController& stack, std::shared_ptr<ui::ViewController> screen) {
    ui::addLayerTransition(stack.view()->layer(), {"push", "fromTop", kCallPushSeconds, "default"});
    stack.setNavigationBarHidden_animated(true, false);
    stack.pushViewController_animated(std::move(screen), false);
}

std::shared_ptr<ui::NavigationController> selectedStack(const std::shared_ptr<ui::TabBarController>& tabs) {
    return std::dynamic_pointer_cast<ui::NavigationController>(tabs ? tabs->selectedViewController()
                                                                    : nullptr);
}

// The routes of the messaging screens: the one place that knows every screen's class.
class MessagingScreenRoutes final : public MessagingRoutes {
  public:
    std::shared_ptr<ui::ViewController> screenNamed(const std::string& className) override {
        if (className == "KOVASystemNotificationViewController") {
            return std::make_shared<KOVASystemNotificationViewController>();
        }
        if (className == "KOVANormalTeamListViewController") {
            return std::make_shared<KOVANormalTeamListViewController>();
        }
        if (className == "KOVAAdvancedTeamListViewController") {
            return std::make_shared<KOVAAdvancedTeamListViewController>();
        }
        if (className == "KOVABlackListViewController") {
            return std::make_shared<KOVABlackListViewController>();
        }
        return nullptr;
    }

    void openChat(ui::ViewController& from, const ImSession& session, ChatPlacement placement) override {
        const auto navigation = from.navigationController();
        if (!navigation) {
            return;
        }
        auto chat = KOVASessionViewController::initWithSession(session);
        if (placement == ChatPlacement::InPlace) {
            auto screens = navigation->viewControllers();
            std::erase_if(screens, [&from](const auto& each) { return each.get() == &from; });
            screens.push_back(std::move(chat));
            navigation->setViewControllers_animated(std::move(screens), true);
            return;
        }
        if (placement == ChatPlacement::OverRoot) {
            navigation->popToRootViewControllerAnimated(false);
        }
        navigation->pushViewController_animated(std::move(chat), true);
    }

    void openPersonalCard(ui::ViewController& from, const std::string& userId) override {
        pushOver(from, KOVAPersonalCardViewController::initWithUserId(userId));
    }

    void openTeamCard(ui::ViewController& from, const ImTeam& team) override {
        if (team.type == ImTeamTypeNormal) {
            pushOver(from, ZYNNormalTeamCardViewController::initWithTeam(team));
        } else if (team.type == ImTeamTypeAdvanced) {
            pushOver(from, ZYNAdvancedTeamCardViewController::initWithTeam(team));
        }
    }

    void openHistory(ui::ViewController& from, const ImSession& session, HistoryKind kind) override {
        if (kind == HistoryKind::Cloud) {
            pushOver(from, KOVASessionRemoteHistoryViewController::initWithSession(session));
        } else {
            pushOver(from, KOVASessionLocalHistoryViewController::initWithSession(session));
        }
    }

    void openTeamSearch(ui::ViewController& from) override {
        pushOver(from, std::make_shared<KOVASearchTeamViewController>());
    }

    void openCustomNotifications(ui::ViewController& from) override {
        pushOver(from, std::make_shared<KOVACustomSysNotificationViewController>());
    }

    void openOwnProfile(ui::ViewController& from) override {
        pushOver(from, std::make_shared<KOVAUserInfoSettingViewController>());
    }

    void backToMessagingHome(ui::ViewController& from) override {
        const auto navigation = from.navigationController();
        if (!navigation) {
            return;
        }
        for (const auto& screen : navigation->viewControllers()) {
            if (std::dynamic_pointer_cast<MessageController>(screen)) {
                navigation->popToViewController_animated(screen.get(), true);
                return;
            }
        }
        navigation->popToRootViewControllerAnimated(true);
    }

    void startCall(ui::ViewController& from, const std::string& callee, CallKind kind) override {
        const auto navigation = from.navigationController();
        if (!navigation) {
            return;
        }
        if (kind == CallKind::Video) {
            pushCallScreen(*navigation,
                           KOVANetChatViewController::initWithCallee<KOVAVideoChatViewController>(callee));
        } else {
            pushCallScreen(*navigation,
                           KOVANetChatViewController::initWithCallee<KOVAAudioChatViewController>(callee));
        }
    }

    void startWhiteboard(ui::ViewController& from, const std::string& peerId, int services,
                         const std::string& info) override {
        from.presentViewController_animated_completion(
            KOVAWhiteboardViewController::initWithSessionID_peerID_types_info(std::nullopt, peerId, services,
                                                                              info),
            false);
    }

    void openPicture(ui::ViewController& from, const KOVAGalleryItem& item) override {
        pushOver(from, KOVAGalleryViewController::initWithItem(item));
    }

    void openVideo(ui::ViewController& from, const std::shared_ptr<ImVideoObject>& video) override {
        pushOver(from, KOVAVideoViewController::initWithVideoObject(video));
    }

    void openPlace(ui::ViewController& from, const std::shared_ptr<KOVALocationPoint>& place) override {
        pushOver(from, KOVALocationViewController::initWithLocationPoint(place));
    }

    void openFile(ui::ViewController& from, const std::shared_ptr<ImFileObject>& file) override {
        pushOver(from, KOVAFilePreViewController::initWithFileObject(file));
    }

    void chooseFile(ui::ViewController& from,
                    KOVAFileTransSelectViewController::CompletionBlock chosen) override {
        auto select = std::make_shared<KOVAFileTransSelectViewController>();
        select->setCompletionBlock(std::move(chosen));
        pushOver(from, std::move(select));
    }

    void choosePlace(ui::ViewController& from,
                     std::weak_ptr<KOVALocationViewControllerDelegate> delegate) override {
        auto location = std::make_shared<KOVALocationViewController>();
        location->setDelegate(std::move(delegate));
        pushOver(from, std::move(location));
    }

    std::shared_ptr<ui::View> showSnapPicture(const ImMessage& message,
                                              const std::shared_ptr<ui::View>& cell) override {
        return KOVAGalleryViewControllerSingleView::alertSingleSnapViewWithMessage_baseView(message, cell);
    }

    void openAudioText(ui::ViewController& from, const std::shared_ptr<ImMessage>& message,
                       std::function<void()> done) override {
        auto screen = KOVAAudio2TextViewController::initWithMessage(message);
        screen->completeHandler = std::move(done);
        from.presentViewController_animated_completion(screen, true);
    }

    std::shared_ptr<ui::ViewController> logViewer(const std::string& filepath) override {
        return KOVALogViewController::initWithFilepath(filepath);
    }

    std::shared_ptr<ui::ViewController> logViewerOfText(const std::string& content) override {
        return KOVALogViewController::initWithContent(content);
    }

    std::shared_ptr<ui::TabBarController> messagingTabBar() override {
        return KOVAMainTabController::instance();
    }

    void showMessagingTabBar() override {
        if (const auto window = ui::Application::sharedApplication().keyWindow()) {
            window->setRootViewController(std::make_shared<KOVAMainTabController>());
        }
    }

    void answerCall(const std::string& caller, std::uint64_t callId, CallKind kind) override {
        const auto stack = selectedStack(messagingTabBar());
        auto screen = callScreen(kind, caller, callId);
        if (stack) {
            pushCallScreen(*stack, std::move(screen));
        }
    }

    void answerWhiteboard(const std::optional<std::string>& sessionId, const std::string& caller,
                          int services, const std::string& info) override {
        const auto whiteboard = KOVAWhiteboardViewController::initWithSessionID_peerID_types_info(
            sessionId, caller, services, info);
        const auto tabs = messagingTabBar();
        if (!tabs) {
            return;
        }
        if (!tabs->presentedViewController()) {
            tabs->presentViewController_animated_completion(whiteboard, false, nullptr);
            return;
        }
        tabs->dismissViewControllerAnimated_completion(
            false, weakCallback(tabs, [presenter = tabs.get(), whiteboard] {
                presenter->presentViewController_animated_completion(whiteboard, false, nullptr);
            }));
    }

    bool isInCall() override {
        const auto tabs = messagingTabBar();
        if (!tabs) {
            return false;
        }
        const auto stack = selectedStack(tabs);
        const auto top = stack ? stack->topViewController() : nullptr;
        return std::dynamic_pointer_cast<KOVANetChatViewController>(top) != nullptr ||
               std::dynamic_pointer_cast<KOVAWhiteboardViewController>(tabs->presentedViewController()) !=
                   nullptr;
    }
};

// Installed while the program starts, before any screen exists.
const bool routesInstalled = [] {
    MessagingRoutes::install(std::make_unique<MessagingScreenRoutes>());
    return true;
}();

}  // namespace

}  // namespace parlivo
