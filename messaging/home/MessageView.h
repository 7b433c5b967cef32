#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace parlivo {

namespace ui {
class ScrollView;
class SwipeGestureRecognizer;
}  // namespace ui

class MessageController;
class MsgHomeButton;

// The messaging home's switch of two pages: "会话" and "通讯录" with their badges over an
// underline, and the two pages side by side, moved (never scrolled) by a tap on a button or a
// swipe.
class MessageView : public ui::View {
  public:
    using View::View;
    static std::shared_ptr<MessageView> initWithFrame(const ui::Rect& frame);
    std::string kindName() const override { return "MessageView"; }

    void setMsgCtr(std::weak_ptr<MessageController> controller) { msgCtr_ = std::move(controller); }

    void conversationAction();
    void contactorAction();
    void handleSwipes(const ui::SwipeGestureRecognizer& recognizer);
    void resetSessionListUnReadCount(std::int64_t count);
    void resetContactorListUnReadCount(std::int64_t count);

    const std::shared_ptr<ui::ScrollView>& scorllerView() const { return scorllerView_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<MsgHomeButton>& btn_conversation() const { return btn_conversation_; }
    const std::shared_ptr<MsgHomeButton>& btn_contactor() const { return btn_contactor_; }

  protected:
    void setUp() override;

  private:
    void drawHeaderView();
    void addGestureRecognizer();
    void drawMainView();
    // Selects one button, moves the underline to `lineX` and the pages so that the page
    // container's centre is at `pagesCentreX`.
    void switchTo(bool conversations, double lineX, double pagesCentreX);

    std::weak_ptr<MessageController> msgCtr_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::ScrollView> scorllerView_;
    std::shared_ptr<MsgHomeButton> btn_conversation_;
    std::shared_ptr<MsgHomeButton> btn_contactor_;
};

}  // namespace parlivo
