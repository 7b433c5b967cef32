#pragma once

#include <memory>

#include "platform/im/ImChatroom.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The member page of a live room: the room's members, creator and managers first.
class KOVAChatroomMemberListViewController : public ui::ViewController {
  public:
    explicit KOVAChatroomMemberListViewController(ImChatroom chatroom) : chatrooom_(std::move(chatroom)) {}
    static std::shared_ptr<KOVAChatroomMemberListViewController> initWithChatroom(
        const ImChatroom& chatroom) {
        return std::make_shared<KOVAChatroomMemberListViewController>(chatroom);
    }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setTitle("在线成员");
    }

    const ImChatroom& chatrooom() const { return chatrooom_; }

  private:
    ImChatroom chatrooom_;
};

}  // namespace parlivo
