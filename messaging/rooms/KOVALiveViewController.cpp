/*
 * Builds the room's screen from three child screens and an action view that gets its pages through
 * the data source methods. The order of the children is the page index, shared by childAt(),
 * viewInPage() and the segment bar. A segment change starts the appearance calls and the scroll at
 * once, then a later step on the main thread swaps currentChildViewController_ and moves the input
 * bar. Room events that end the visit go through close(), and the destructor leaves the room
 * however the screen goes away.
 */
#include "messaging/rooms/KOVALiveViewController.h"

#include <spdlog/spdlog.h>

#include "messaging/rooms/KOVAChatroomCover.h"
#include "messaging/rooms/KOVAChatroomMemberListViewController.h"
#include "messaging/rooms/KOVALiveInfoViewController.h"
#include "messaging/rooms/chat/KOVAChatroomViewController.h"
#include "messaging/rooms/views/KOVAChatroomSegmentedControl.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

// The service is kept as a member so that the destructor can still reach it without asking
// ImClient::instance() again.
KOVALiveViewController::KOVALiveViewController(ImChatroom chatroom)
    : chatroom_(std::move(chatroom)), chatroomService_(ImClient::instance()->chatroomService()) {}

// Also runs after close(), so exitChatroom() can be called a second time for the same room.
KOVALiveViewController::~KOVALiveViewController() {
    chatroomService_->exitChatroom(chatroom_.roomId, nullptr);
    chatroomService_->removeObserver(this);
}

void KOVALiveViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(chatroom_.name);
    view()->setBackgroundColor(ui::Color::whiteColor());

    chatroomViewController_ = KOVAChatroomViewController::initWithChatroom(chatroom_);
    chatroomViewController_->setDelegate(sharedAs<KOVALiveViewController>());
    // The order fixes the page indexes: 0 is the chat, 1 the host and announcement, 2 the members.
    // Creating the second page already starts its fetches, before it is ever shown.
    const std::vector<std::shared_ptr<ui::ViewController>> pages{
        chatroomViewController_, KOVALiveInfoViewController::initWithChatroom(chatroom_),
        KOVAChatroomMemberListViewController::initWithChatroom(chatroom_)};
    // The children must be added before the action view loads its data, since numberOfPages() and
    // viewInPage() read childViewControllers().
    for (const auto& child : pages) {
        addChildViewController(child);
        child->didMoveToParentViewController(this);
    }

    const double width = view()->bounds().size.width;
    liveImageView_ = ui::ImageView::create({0, 0, width, liveImageViewHeight});
    liveImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    liveImageView_->setClipsToBounds(true);
    liveImageView_->setAutoresizingMask(ui::FlexibleWidth);
    view()->addSubview(liveImageView_);
    // No address: the local cover shows as the placeholder.
    RemoteImage::setImage(liveImageView_, "", KOVAChatroomCover::imageName(chatroom_.roomId));

    actionView_ = KOVALiveActionView::initWithDataSource(sharedAs<KOVALiveViewController>());
    actionView_->setDelegate(sharedAs<KOVALiveViewController>());
    actionView_->setFrame(view()->bounds());
    actionView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view()->addSubview(actionView_);
    actionView_->layoutIfNeeded();
    actionView_->reloadData();

    // Has to be set before revertInputView(), which compares it with the chat page; while it is
    // empty the bar would go into the chat page's view. The action view is already added by now,
    // so the bar added next lies above it.
    currentChildViewController_ = chatroomViewController_;
    revertInputView();

    // Screens pushed above show a back button without title (every screen's own step).
    if (const auto stack = navigationController()) {
        stack->navigationBar()->setBackIndicatorImage(ui::Image::imageNamed("chatroom_back_normal"));
        stack->navigationBar()->setBackIndicatorTransitionMaskImage(
            ui::Image::imageNamed("chatroom_back_selected"));
    }

    chatroomService_->addObserver(sharedAs<KOVALiveViewController>());
}

void KOVALiveViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    ui::Application::sharedApplication().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    // Set again on each appearance because viewWillDisappear() clears it.
    chatroomViewController_->setDelegate(sharedAs<KOVALiveViewController>());
    if (const auto current = currentChildViewController()) {
        // Opens the transition that viewDidAppear() closes; the two calls must stay paired for the
        // same child.
        current->beginAppearanceTransition(true, animated);
    }
}

void KOVALiveViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (const auto current = currentChildViewController()) {
        current->endAppearanceTransition();
    }
}

void KOVALiveViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    ui::Application::sharedApplication().setStatusBarStyle(ui::Application::StatusBarStyle::Default);
    chatroomViewController_->setDelegate({});
    if (const auto current = currentChildViewController()) {
        current->beginAppearanceTransition(false, animated);
    }
    // Puts the bar back at the bottom of its holder, wherever it stood when the screen began to
    // go.
    revertInputView();
}

void KOVALiveViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    if (const auto current = currentChildViewController()) {
        current->endAppearanceTransition();
    }
}

// Returns null for an index outside the children, which the callers check. With three pages, 2
// gives the member list, while 3 and -1 give null.
std::shared_ptr<ui::ViewController> KOVALiveViewController::childAt(int index) const {
    const auto& children = childViewControllers();
    return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

int KOVALiveViewController::numberOfPages() {
    return static_cast<int>(childViewControllers().size());
}

std::shared_ptr<ui::View> KOVALiveViewController::viewInPage(int index) {
    const auto child = childAt(index);
    return child ? child->view() : nullptr;
}

// Before viewDidLoad() has made the cover there is no frame to read, so the constant height of 239
// is answered.
double KOVALiveViewController::liveViewHeight() {
    return liveImageView_ ? liveImageView_->frame().size.height : liveImageViewHeight;
}

void KOVALiveViewController::onSegmentControlChanged(KOVAChatroomSegmentedControl& control) {
    const auto old = currentChildViewController();
    const auto next = childAt(control.selectedSegmentIndex());
    // Leaves before any transition begins, so none is left open when the index has no page or the
    // current child is gone.
    if (!old || !next) {
        return;
    }
    old->beginAppearanceTransition(false, true);
    next->beginAppearanceTransition(true, true);
    actionView_->pageView()->scrollToPage(control.selectedSegmentIndex());
    // The lambda holds both children by shared_ptr, because currentChildViewController_ is only a
    // weak reference. Until it runs, the old page still counts as the current one.
    requests().onMain([this, old, next] {
        currentChildViewController_ = next;
        old->endAppearanceTransition();
        next->endAppearanceTransition();
        // Must follow the assignment above: going from the chat to the host page, the current
        // child is now the host page, so the bar moves into the chat page's own view.
        revertInputView();
    });
}

void KOVALiveViewController::onTouchActionBackground() {
    if (const auto& input = chatroomViewController_->sessionInputView()) {
        input->endEditing(true);
    }
}

// Does nothing while the chat page has no input bar. The holder is chosen from the current child,
// so callers that change the page must set that first.
void KOVALiveViewController::revertInputView() {
    const auto& input = chatroomViewController_->sessionInputView();
    if (!input) {
        return;
    }
    const auto holder =
        currentChildViewController() == chatroomViewController_ ? view() : chatroomViewController_->view();
    holder->addSubview(input);
    auto frame = input->frame();
    // Only y changes; a bar 50 points high in a holder of 600 gets y = 550.
    frame.origin.y = holder->bounds().size.height - frame.size.height;
    input->setFrame(frame);
}

void KOVALiveViewController::onBeKicked(const std::string& roomId, int reason) {
    // Kicks from other rooms are ignored, as they say nothing about this screen's room.
    if (roomId != chatroom_.roomId) {
        return;
    }
    spdlog::info("chatroom be kicked, roomId:{}  rease:{}", roomId, reason);
    close(roomId, "你被踢出聊天室");
}

void KOVALiveViewController::onConnectionStateChanged(const std::string& roomId, int state) {
    spdlog::info("chatroom connectionStateChanged roomId : {}  state:{}", roomId, state);
}

// Unlike onBeKicked(), this does not compare the ids, so close() may leave a room other than
// chatroom_; this screen's own room is then left by the destructor.
void KOVALiveViewController::onAutoLoginFailed(const std::string& roomId, const ImError& error) {
    const auto text = "chatroom autoLoginFailed failed : " + std::to_string(error.code);
    spdlog::info("{}", text);
    close(roomId, text);
}

// The text goes on the window because this screen's view is about to go. The pop comes last, as it
// may release the last reference to the screen; without a navigation controller the screen stays.
void KOVALiveViewController::close(const std::string& roomId, const std::string& text) {
    chatroomService_->exitChatroom(roomId, nullptr);
    requests().toast(text, ToastPlace::CentreOfWindow, kToastSeconds);
    if (const auto stack = navigationController()) {
        stack->popViewControllerAnimated(true);
    }
}

}  // namespace parlivo
