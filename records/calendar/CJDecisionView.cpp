/*
 * Builds a bar of three buttons and turns a touch on one into a call on the weakly held delegate.
 * generateDecision ties the buttons to didNow, didCancel and didAction, which hand the bar itself
 * to the delegate, or do nothing once it has gone. Size and colours are read while the buttons are
 * built, so they have to be set before that call; a later change leaves existing buttons as they
 * are.
 */
#include "records/calendar/CJDecisionView.h"

#include "platform/ui/Button.h"

namespace parlivo {

CJDecisionView::CJDecisionView(const ui::Rect& frame)
    : View(frame),
      textColor_(ui::Color::colorWithRed_green_blue_alpha(71 / 255.0, 55 / 255.0, 169 / 255.0, 1)),
      selectColor_(ui::Color::colorWithRed_green_blue_alpha(30 / 255.0, 25 / 255.0, 70 / 255.0, 1)) {}

void CJDecisionView::generateDecision() {
    const double quarter = bounds().width() / 4;
    struct Choice {
        const char* title;
        double x;
        void (CJDecisionView::*action)();
    };
    // Offsets count in quarters: in a bar 320 wide the buttons start at 0, 160 and 240, and 80 to
    // 160 stays empty.
    const Choice choices[] = {
        {"今日", 0, &CJDecisionView::didNow},
        {"取消", 2 * quarter, &CJDecisionView::didCancel},
        {"确定", 3 * quarter, &CJDecisionView::didAction},
    };
    for (const Choice& choice : choices) {
        auto button = ui::Button::create({choice.x, 0, quarter, bounds().height()});
        button->setTitle_forState(choice.title, ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        button->setTitleColor_forState(textColor_, ui::ControlStateNormal);
        button->setTitleColor_forState(selectColor_, ui::ControlStateHighlighted);
        // Acts as soon as it is touched: sliding off afterwards does not take it back.
        button->addTarget(weak_from_this(), ui::TouchDown,
                          [this, action = choice.action](ui::Control&) { (this->*action)(); });
        addSubview(button);
    }
}

void CJDecisionView::didNow() {
    if (const auto listener = delegate()) {
        listener->DecisionDidSelectNow(*this);
    }
}

void CJDecisionView::didCancel() {
    if (const auto listener = delegate()) {
        listener->DecisionDidSelectCancel(*this);
    }
}

void CJDecisionView::didAction() {
    if (const auto listener = delegate()) {
        listener->DecisionDidSelectAction(*this);
    }
}

}  // namespace parlivo
