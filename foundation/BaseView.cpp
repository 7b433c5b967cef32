/*
 * Gives content views a common background and short messages laid over the view itself through
 * HudTessal.
 */
#include "foundation/BaseView.h"

#include "foundation/views/HudTessal.h"
#include "foundation/views/UIColorHex.h"

namespace parlivo {

BaseView::BaseView(const ui::Rect& frame) : ui::View(frame) {
    // Set during construction, so a subclass can still choose another colour afterwards.
    setBackgroundColor(UIColorHex::colorMainBg());
}

void BaseView::showSuccessTips(const std::string& text) {
    // Uses the same kTipShowTime as the tips of BaseViewController, so both last equally long.
    HudTessal::showSuccsessHUDAddedToView_successStr_animated_showTime(sharedAs<ui::View>(), text, true,
                                                                       HudTessal::kTipShowTime);
}

void BaseView::showFailedTips(const std::string& text) {
    HudTessal::showErrorHUDAddedToView_errorStr_animated_showTime(sharedAs<ui::View>(), text, true,
                                                                  HudTessal::kTipShowTime);
}

}  // namespace parlivo
