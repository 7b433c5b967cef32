#pragma once

#include <memory>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/rooms/views/KOVALiveActionView.h"
#include "platform/chatkit/ChatKitSessionLayout.h"
#include "platform/im/ImChatroom.h"
#include "platform/im/ImChatroomObserver.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace ui {
class ImageView;
}

class ImChatroomService;
class KOVAChatroomViewController;

// The screen of one entered chat room: the cover at the top and, behind the segment bar, three
// pages that are child screens: the chat, the host and announcement, the online members. Only
// the page shown hears appearance calls, forwarded by hand. A kick from this room or a failed
// automatic login to any room closes the screen; going away, it leaves the room.
class KOVALiveViewController : public WithScreenRequests<ui::ViewController>,
                               public KOVALiveActionViewDataSource,
                               public KOVALiveActionViewDelegate,
                               public ChatKitInputDelegate,
                               public ImChatroomObserver {
  public:
    static constexpr double liveImageViewHeight = 239;
    static constexpr double kToastSeconds = 2.0;

    explicit KOVALiveViewController(ImChatroom chatroom);
    static std::shared_ptr<KOVALiveViewController> initWithChatroom(const ImChatroom& chatroom) {
        return std::make_shared<KOVALiveViewController>(chatroom);
    }
    ~KOVALiveViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool useClearBar() const override { return true; }
    bool shouldAutorotate() const override { return false; }

    const ImChatroom& chatroom() const { return chatroom_; }
    const std::shared_ptr<ui::ImageView>& liveImageView() const { return liveImageView_; }
    const std::shared_ptr<KOVALiveActionView>& actionView() const { return actionView_; }
    const std::shared_ptr<KOVAChatroomViewController>& chatroomViewController() const {
        return chatroomViewController_;
    }
    std::shared_ptr<ui::ViewController> currentChildViewController() const {
        return currentChildViewController_.lock();
    }
    bool keyboradIsShown() const { return keyboradIsShown_; }

    // The chat page's input bar: in this screen's view while the chat page shows (above the
    // page area), in the chat page's view otherwise; at the bottom of either.
    void revertInputView();

    int numberOfPages() override;
    std::shared_ptr<ui::View> viewInPage(int index) override;
    double liveViewHeight() override;
    void onSegmentControlChanged(KOVAChatroomSegmentedControl& control) override;
    void onTouchActionBackground() override;

    void showInputView() override { keyboradIsShown_ = true; }
    void hideInputView() override { keyboradIsShown_ = false; }

    void onBeKicked(const std::string& roomId, int reason) override;
    void onConnectionStateChanged(const std::string& roomId, int state) override;
    void onAutoLoginFailed(const std::string& roomId, const ImError& error) override;

  protected:
    std::vector<std::shared_ptr<ui::ViewController>> childViewControllersForAppearance() const override {
        return {};
    }

  private:
    // Leaves `roomId`, tells the user on the window and pops this screen.
    void close(const std::string& roomId, const std::string& text);
    std::shared_ptr<ui::ViewController> childAt(int index) const;

    const ImChatroom chatroom_;
    const std::shared_ptr<ImChatroomService> chatroomService_;
    std::shared_ptr<KOVAChatroomViewController> chatroomViewController_;
    std::weak_ptr<ui::ViewController> currentChildViewController_;
    std::shared_ptr<ui::ImageView> liveImageView_;
    std::shared_ptr<KOVALiveActionView> actionView_;
    bool keyboradIsShown_ = false;
};

}  // namespace parlivo
