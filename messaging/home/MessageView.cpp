#include "messaging/home/MessageView.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "messaging/home/MessageController.h"
#include "messaging/home/MsgHomeButton.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

namespace {

constexpr double kHeaderHeight = 47;
constexpr double kHomeButtonHeight = 44;
constexpr double kLineHeight = 3;
constexpr double kSwitchSeconds = 1.0;

}  // namespace

std::shared_ptr<MessageView> MessageView::initWithFrame(const ui::Rect& frame) {
    return ui::make<MessageView>(frame);
}

void MessageView::setUp() {
    View::setUp();
    drawHeaderView();
    addGestureRecognizer();
    drawMainView();
}

void MessageView::drawHeaderView() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    const double headerHeight = metrics.y(kHeaderHeight, kHeaderHeight);
    const double buttonHeight = metrics.y(kHomeButtonHeight, kHomeButtonHeight);
    auto header = ui::View::create({0, 0, width, headerHeight});
    addSubview(header);

    lineView_ = ui::View::create({0, buttonHeight, width / 2, metrics.y(kLineHeight, kLineHeight)});
    lineView_->setBackgroundColor(UIColorHex::colorNaviTintBg());
    header->addSubview(lineView_);

    const auto tapped = [this](const std::shared_ptr<MsgHomeButton>& button, void (MessageView::*action)()) {
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addTarget(weak_from_this(), [this, action](ui::GestureRecognizer&) { (this->*action)(); });
        button->addGestureRecognizer(tap);
    };
    btn_conversation_ = MsgHomeButton::initWithFrame_withTitle({0, 0, width / 2, buttonHeight}, "会话");
    btn_conversation_->resetSelected(true);
    tapped(btn_conversation_, &MessageView::conversationAction);
    header->addSubview(btn_conversation_);
    btn_contactor_ =
        MsgHomeButton::initWithFrame_withTitle({width / 2, 0, width / 2, buttonHeight}, "通讯录");
    btn_contactor_->resetSelected(false);
    tapped(btn_contactor_, &MessageView::contactorAction);
    header->addSubview(btn_contactor_);
}

void MessageView::addGestureRecognizer() {
    for (const auto direction : {ui::SwipeGestureRecognizer::Right, ui::SwipeGestureRecognizer::Left}) {
        auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(weak_from_this(), [this](ui::GestureRecognizer& recognizer) {
            handleSwipes(static_cast<ui::SwipeGestureRecognizer&>(recognizer));
        });
        View::addGestureRecognizer(swipe);
    }
}

void MessageView::drawMainView() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    const double top = metrics.y(kHeaderHeight, kHeaderHeight);
    const ui::Size pages{2 * width, bounds().size.height - top};
    scorllerView_ = ui::ScrollView::create({0, top, pages.width, pages.height});
    scorllerView_->setContentSize(pages);
    addSubview(scorllerView_);
}

void MessageView::conversationAction() {
    switchTo(true, 0, bounds().size.width);
}

void MessageView::contactorAction() {
    switchTo(false, bounds().size.width / 2, 0);
}

void MessageView::switchTo(bool conversations, double lineX, double pagesCentreX) {
    btn_conversation_->resetSelected(conversations);
    btn_contactor_->resetSelected(!conversations);
    ui::View::animateWithDuration_animations(kSwitchSeconds, [&] {
        auto line = lineView_->frame();
        line.origin.x = lineX;
        lineView_->setFrame(line);
        scorllerView_->setCenter({pagesCentreX, scorllerView_->center().y});
    });
    if (const auto controller = msgCtr_.lock()) {
        if (conversations) {
            controller->sessionAction();
        } else {
            controller->contactorAction();
        }
    }
}

void MessageView::handleSwipes(const ui::SwipeGestureRecognizer& recognizer) {
    if (recognizer.direction() == ui::SwipeGestureRecognizer::Right) {
        conversationAction();
    } else if (recognizer.direction() == ui::SwipeGestureRecognizer::Left) {
        contactorAction();
    }
}

void MessageView::resetSessionListUnReadCount(std::int64_t count) {
    btn_conversation_->resetUnReadNum(static_cast<std::int32_t>(count));
}

void MessageView::resetContactorListUnReadCount(std::int64_t count) {
    btn_contactor_->resetUnReadNum(static_cast<std::int32_t>(count));
}

}  // namespace parlivo
