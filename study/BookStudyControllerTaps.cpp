// The study screen's taps on the page and its study modes.
#include "platform/widgets/PopupMenu.h"
#include "study/BookStudyController.h"
#include "study/BookStudyGate.h"

namespace parlivo {

// Only tapGesture_ is filtered here, and only when bookTabbar_ exists: a touch on the bar itself
// or inside one of its subviews is withheld from it. A tab tap therefore doesn't also run
// tapRecognizer, which could close pop-ups or raise the login alert.
bool BookStudyController::gestureRecognizer_shouldReceiveTouchInView(ui::GestureRecognizer& recognizer,
                                                                     ui::View& view) {
    if (&recognizer != tapGesture_.get() || !bookTabbar_) {
        return true;
    }
    return !(&view == bookTabbar_.get() || view.isDescendantOfView(bookTabbar_.get()));
}

// A tap outside an open pop-up closes it, and the four checks are independent, so one tap can
// close several. The location is taken in view() coordinates, which match a frame only for a
// pop-up laid directly in view().
void BookStudyController::tapRecognizer(const ui::GestureRecognizer& recognizer) {
    const ui::Point location = recognizer.locationInView(view().get());
    if (popTranslateGramarView_ && !popTranslateGramarView_->frame().contains(location)) {
        dismissPopTranslateAndGramarAndWord();
    }
    if (popGramarView_ && !popGramarView_->frame().contains(location)) {
        dismissPopTranslateAndGramarAndWord();
    }
    if (popWordView_ && !popWordView_->frame().contains(location)) {
        dismissPopWordView();
    }
    if (selectModuleView_ && !selectModuleView_->frame().contains(location)) {
        dismissSelectModuleView();
    }
    // While the page number is being typed, the tap just ends the editing; returning here keeps
    // the login and download checks from running.
    if (textFiledPage_ && textFiledPage_->isEditing()) {
        textFiledPage_->resignFirstResponder();
        return;
    }
    // The login gate, then the module download prompt; while a download's pop-up shows, the
    // module is on its way and there is nothing to prompt for.
    if (popDownloadView_ && !viewModel_->needLoginIn()) {
        return;
    }
    // The answer is dropped because the tap has nothing more to do here; the call matters for the
    // alert or the notification it may raise.
    BookStudyGate::tapPasses(*viewModel_);
}

// Choosing the mode already stored returns before anything is stopped, so sounds and pop-ups
// survive a second tap on the same tab. On a real change, whatever belongs to the old mode is
// closed first.
void BookStudyController::selectTabbarType(int type) {
    if (type == tabbarType_) {
        return;
    }
    stopPlayAudio();
    stopPlayListenWord();
    dismissPopTextView();
    dismissPopTranslateAndGramarAndWord();
    PopupMenu::dismissMenu();
    tabbarType_ = type;
    browerView_->selectLayerType(type);
    switch (type) {
        // Each known mode hides the other three layers before showing its own.
        case 0:
            browerView_->dismissLanguageLayer();
            browerView_->dismissTranslateLayer();
            browerView_->dismissWordLayer();
            browerView_->showReadLayer();
            break;
        case 1:
            browerView_->dismissLanguageLayer();
            browerView_->dismissWordLayer();
            browerView_->dismissReadLayer();
            browerView_->showTranslateLayer();
            break;
        case 2:
            browerView_->dismissLanguageLayer();
            browerView_->dismissTranslateLayer();
            browerView_->dismissReadLayer();
            browerView_->showWordLayer();
            break;
        case 3:
            browerView_->dismissTranslateLayer();
            browerView_->dismissWordLayer();
            browerView_->dismissReadLayer();
            browerView_->showLanguageLayer();
            break;
        default:
            break;  // only stored
    }
}

}  // namespace parlivo
