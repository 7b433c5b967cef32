#pragma once

#include <memory>

#include "platform/im/ImChatroom.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace ui {
class ImageView;
}

// The screen of one entered chat room: for now its name as the title and its cover at the top.
class KOVALiveViewController : public ui::ViewController {
  public:
    static constexpr double liveImageViewHeight = 239;

    explicit KOVALiveViewController(ImChatroom chatroom) : chatroom_(std::move(chatroom)) {}
    static std::shared_ptr<KOVALiveViewController> initWithChatroom(const ImChatroom& chatroom) {
        return std::make_shared<KOVALiveViewController>(chatroom);
    }

    void viewDidLoad() override;

    const ImChatroom& chatroom() const { return chatroom_; }
    const std::shared_ptr<ui::ImageView>& liveImageView() const { return liveImageView_; }

  private:
    ImChatroom chatroom_;
    std::shared_ptr<ui::ImageView> liveImageView_;
};

}  // namespace parlivo
