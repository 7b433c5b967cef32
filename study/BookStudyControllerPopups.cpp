// The study screen's pop-ups on page events: where each is placed, and which others it
// replaces.
#include "platform/core/TextOccurrences.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/PopupMenu.h"
#include "study/BookStudyController.h"

namespace parlivo {

namespace {

// A card laid out from what it was given, transparent around its own drawing, on the page.
template <class Card>
void placeCard(ui::View& page, const std::shared_ptr<Card>& card, ui::Point center) {
    // Only the centre is set, so the card keeps the size it was made with. Its content must be set
    // before this call, because layoutView runs here.
    card->setCenter(center);
    card->setBackgroundColor(ui::Color::clearColor());
    card->layoutView();
    page.addSubview(card);
}

}  // namespace

void BookStudyController::playWord(const Notification& notification) {
    // Ignores a notification that carries no word node, or an empty pointer to one.
    if (const auto* node = notification.objectAs<std::shared_ptr<ModelWordNode>>(); node && *node) {
        showPopWordView(*node);
    }
}

void BookStudyController::playShowText(const Notification& notification) {
    if (const auto* text = notification.objectAs<std::string>()) {
        // "&#xA;" is the XML reference for a line feed and is still plain text here, so "a&#xA;b"
        // becomes two lines.
        showPopTextViewWithContentString(text::replacingOccurrences(*text, "&#xA;", "\n"));
    }
}

// The audio bar plays on under the text.
void BookStudyController::showPopTextViewWithContentString(const std::string& text) {
    // Stops only the listen-word playback; the other pop-ups also call stopPlayAudio.
    stopPlayListenWord();
    dismissPopTextView();
    dismissPopTranslateAndGramarAndWord();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // On a 768 by 1024 screen the card is 384 + 150 = 534 wide and 512 high, centred at 384, 480.
    popTextView_ =
        ui::make<PopTextView>(ui::Rect{0, 0, screen.width / 2 + screen.width * 150 / 768, screen.height / 2});
    popTextView_->layer().setCornerRadius(5);
    popTextView_->setContent(text);
    placeCard(*view(), popTextView_, {screen.width / 2, (screen.height - 64) / 2});
}

void BookStudyController::dismissPopTextView() {
    if (popTextView_) {
        popTextView_->removeFromSuperview();
        popTextView_.reset();
    }
}

void BookStudyController::playTranslate(const Notification& notification) {
    if (const auto* area = notification.objectAs<std::shared_ptr<ModelTranslate>>(); area && *area) {
        // The area is passed on unscaled; the callee multiplies it by the page's zoom.
        showPopTranslateAndGramarWithRect_String({(*area)->x, (*area)->y, (*area)->width, (*area)->height},
                                                 (*area)->des);
    }
}

// The card stands beside the area on the page view, scaled with it: wider than the area, kept
// W × 20/768 inside the content's right edge, and above the area when it would pass the
// bottom.
void BookStudyController::showPopTranslateAndGramarWithRect_String(const ui::Rect& rect,
                                                                   const std::string& text) {
    stopPlayAudio();
    stopPlayListenWord();
    dismissPopTextView();
    dismissPopTranslateAndGramarAndWord();
    PopupMenu::dismissMenu();
    const auto page = browerView_->getDisplayCenterView();
    // The earlier pop-ups are already gone by now, so without a page the screen is left with none.
    if (!page) {
        return;
    }
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const double z = page->zoomScale();
    const double x = rect.origin.x * z;
    const double y = rect.origin.y * z;
    const double h = rect.size.height * z;
    // At zoom 2 on a 768-wide screen, an area at x 100 and 50 wide gives x 200 and a card 100 +
    // 200 = 300 wide.
    double w = rect.size.width * z + screen.width * 200 / 768;
    // The content is the page picture's view at its zoomed size (what the content size holds
    // once the page has been zoomed).
    const double contentWidth = page->imageView()->frame().size.width;
    if (x + w > contentWidth) {
        // With content 768 wide and x at 600, a card of 250 would end at 850, so it is cut to 768
        // - 600 - 20 = 148.
        w = contentWidth - x - screen.width * 20 / 768;
    }
    // The view itself is screen-sized; the card is laid out inside it at the frame passed below.
    popTranslateGramarView_ =
        ui::make<PopTranslateAndGramarView>(ui::Rect{0, 0, screen.width, screen.height});
    popTranslateGramarView_->setBackgroundColor(ui::Color::clearColor());
    // The height depends on the text, so the card is laid out once below its starting point to
    // learn it.
    const ui::Size card =
        popTranslateGramarView_->layoutViewWithContentStr_withContentViewFrame(text, {x, y, w, h});
    // With y 900, a card 200 high and a page 1000 high, 1100 is too far down, so the card is laid
    // out again at y 700 and ends where the area begins.
    if (y + card.height > page->bounds().size.height) {
        popTranslateGramarView_->layoutViewWithContentStr_withContentViewFrame(text,
                                                                               {x, y - card.height, w, h});
    }
    // Added to the page view, since its coordinates are the page's; the other pop-ups go on the
    // screen's own view.
    page->addSubview(popTranslateGramarView_);
}

void BookStudyController::playGramar(const Notification& notification) {
    const auto* note = notification.objectAs<std::shared_ptr<ModelTranslate>>();
    if (!note || !*note) {
        return;
    }
    // The note gives only the size, and its own position is not used: 400 by 300 around a centre
    // of 384, 480 starts at 184, 330.
    const ui::Point centre = browerView_->center();
    const double width = (*note)->width;
    const double height = (*note)->height;
    // A non-empty text becomes a paragraph of its own ahead of the description; otherwise the
    // description stands alone.
    const std::string text =
        (*note)->text.empty() ? (*note)->des : "<P>" + (*note)->text + "</P>" + (*note)->des;
    showPopGramarWithRect_String({centre.x - width / 2, centre.y - height / 2, width, height}, text);
}

void BookStudyController::showPopGramarWithRect_String(const ui::Rect& rect, const std::string& text) {
    stopPlayAudio();
    stopPlayListenWord();
    dismissPopTextView();
    dismissPopTranslateAndGramarAndWord();
    PopupMenu::dismissMenu();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // On a screen 1024 high the view is 1024 - 64 - 64 = 896 high, and rect places the card within
    // it.
    popGramarView_ =
        ui::make<PopGramarView>(ui::Rect{0, 0, screen.width, screen.height - 64 - screen.height * 64 / 1024});
    popGramarView_->setBackgroundColor(ui::Color::clearColor());
    popGramarView_->layoutViewWithContentStr_withContentViewFrame(text, rect);
    view()->addSubview(popGramarView_);
}

void BookStudyController::dismissGramarView() {
    if (popGramarView_) {
        popGramarView_->removeFromSuperview();
        popGramarView_.reset();
    }
}

// Clears the other pop-ups and any earlier word card first, so a second word replaces the first.
void BookStudyController::showPopWordView(const std::shared_ptr<ModelWordNode>& node) {
    stopPlayAudio();
    stopPlayListenWord();
    dismissPopTextView();
    dismissPopTranslateAndGramarAndWord();
    PopupMenu::dismissMenu();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const double height = screen.height - 64 - screen.height * 64 / 1024;
    popWordView_ = ui::make<PopWordView>(ui::Rect{0, 0, screen.width, height});
    // The node has to be set before placeCard, which lays the card out from it.
    popWordView_->setModel(node);
    placeCard(*view(), popWordView_, {screen.width / 2, height / 2});
}

void BookStudyController::dismissPopWordView() {
    if (popWordView_) {
        popWordView_->removeFromSuperview();
        popWordView_.reset();
    }
}

// Does not cover the text pop-up, so the methods that show a card call dismissPopTextView as well.
// Pop-ups that are not open are skipped.
void BookStudyController::dismissPopTranslateAndGramarAndWord() {
    if (popTranslateGramarView_) {
        popTranslateGramarView_->removeFromSuperview();
        popTranslateGramarView_.reset();
    }
    dismissGramarView();
    dismissPopWordView();
}

}  // namespace parlivo
