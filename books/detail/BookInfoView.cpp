/*
 * Draws the panel of one book and turns its taps into delegate calls. The subviews are rebuilt
 * inside drawRect, so setNeedsDisplay is how a new model or a finished download reaches the
 * screen; drawn_ holds what the last pass added so that the next can remove it. The record in the
 * user defaults decides which button appears. Model and delegate are weak and are locked at each
 * use, so a tap after either has gone does not reach the delegate.
 */
#include "books/detail/BookInfoView.h"

#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

// The cover ends at x = 150 and the captions start at 200, which leaves a gap of 50.
// BookInfoController places its pie with the same rectangle.
constexpr ui::Rect kCoverFrame{30, 30, 120, 180};
constexpr ui::Size kButtonSize{200, 40};

// Only the caption is translated; the value is shown as it comes from the model, in the form
// "caption: value" on one line.
std::shared_ptr<MyVerticalLable> captionedLabel(const ui::Rect& frame, const std::string& caption,
                                                const std::string& value) {
    return UILabelCreation::
        createVerticalLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine_verticalAlignment(
            frame, ui::Color::clearColor(), UIColorHex::colorFontDark(),
            ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 17 : 14), ui::TextAlignment::Left,
            text::format("%s: %s", localizedString(caption).c_str(), value.c_str()), 1,
            MyVerticalLable::VerticalAlignmentTop);
}

// Just one id is stored, so only the latest download counts: once "7" and then "9" have finished,
// "7" is offered for download again.
bool isLastDownloadedBook(const std::string& bookId) {
    const Value stored = UserDefaults::standardUserDefaults().objectForKey(BookInfoView::kUserBookStoreKey);
    return NSDictionarysafeObjectForKeyValue::safeObjectForKey(stored, "bookId") == bookId;
}

}  // namespace

BookInfoView::BookInfoView(const ui::Rect& frame) : BaseView(frame) {}

void BookInfoView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    BaseView::drawRect(context, rect);
    // A book opened by id has no name until its detail is loaded. The return comes before the
    // clearing below, so a draw without a usable model leaves the present subviews in place.
    const auto model = model_.lock();
    if (!model || model->bookName().empty()) {
        return;
    }
    // Each draw adds a full set of views, so the previous set must go first or the copies would
    // pile up. The pause button is among them, which is why its pointer is reset as well: a redraw
    // ends the pause and continue display.
    for (const auto& view : drawn_) {
        view->removeFromSuperview();
    }
    drawn_.clear();
    pauseButton_.reset();
    setUserInteractionEnabled(true);

    const double sw = ui::Screen::mainScreen().bounds().width();
    auto cover = ui::ImageView::create(kCoverFrame);
    RemoteImage::setImage(cover, model->cover());
    drawn_.push_back(cover);
    // The tab is part of the text that is looked up, so a translation must use exactly the same
    // key. The width runs from x = 200 to the right edge of the screen.
    drawn_.push_back(captionedLabel({200, 30, sw - 200, 50}, "书\t名", model->bookName()));
    drawn_.push_back(captionedLabel({200, 80, sw - 200, 50}, "出版社", model->publishingHouseName()));

    if (isLastDownloadedBook(model->bookId())) {
        actionButton_ = panelButton(ui::Color::greenColor());
        actionButton_->setTitle_forState(localizedString("学习"), ui::ControlStateNormal);
        actionButton_->addTarget(weak_from_this(), ui::TouchUpInside,
                                 [this](ui::Control&) { btnStudyAction(); });
    } else {
        actionButton_ = panelButton(ui::Color::blueColor());
        actionButton_->setTitle_forState(localizedString("下载"), ui::ControlStateNormal);
        actionButton_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control& control) {
            btnDownLoadAction(static_cast<ui::Button&>(control));
        });
    }
    // Added last, so the button lies above the cover and captions where they overlap.
    drawn_.push_back(actionButton_);
    for (const auto& view : drawn_) {
        addSubview(view);
    }
}

// The study, download and pause buttons share this place. On a screen 768 wide the centre is at x
// = 534, so the button covers 434 to 634, and 300 to 340 in height.
std::shared_ptr<ui::Button> BookInfoView::panelButton(const ui::Color& background) const {
    const double sw = ui::Screen::mainScreen().bounds().width();
    auto button = ui::Button::create({0, 0, kButtonSize.width, kButtonSize.height});
    button->setCenter({sw / 2 + 150, 320});
    button->setBackgroundColor(background);
    button->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 15 : 12));
    return button;
}

void BookInfoView::btnDownLoadAction(ui::Button& button) {
    const auto delegate = delegate_.lock();
    const auto model = model_.lock();
    // Checked before the button is hidden; otherwise the download button would vanish with nobody
    // to start the download.
    if (!delegate || !model) {
        return;
    }
    button.setHidden(true);
    pauseButton_ = panelButton(ui::Color::blueColor());
    pauseButton_->setTitle_forState(localizedString("暂停"), ui::ControlStateNormal);
    pauseButton_->setTitle_forState(localizedString("继续"), ui::ControlStateSelected);
    pauseButton_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control& control) {
        btnDownLoadControlAction(static_cast<ui::Button&>(control));
    });
    // Joins drawn_ so that the next drawRect removes it with the rest. The delegate is called
    // last, when the pause button is already in place for whatever the call sets off.
    drawn_.push_back(pauseButton_);
    addSubview(pauseButton_);
    delegate->downloadBookWithId(model->bookId());
}

void BookInfoView::btnDownLoadControlAction(ui::Button& button) {
    // Selected means paused, with "继续" as the title. The flag is turned first and then read: the
    // first tap makes it true and pauses, the second makes it false and resumes.
    button.setSelected(!button.isSelected());
    const auto delegate = delegate_.lock();
    if (!delegate) {
        return;
    }
    if (button.isSelected()) {
        delegate->downLoadTaskPause();
    } else {
        delegate->downLoadTaskResume();
    }
}

void BookInfoView::btnStudyAction() {
    const auto delegate = delegate_.lock();
    const auto model = model_.lock();
    if (delegate && model) {
        delegate->studyBookWithId(model->bookId());
    }
}

}  // namespace parlivo
