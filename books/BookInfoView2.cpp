/*
 * Draws the panel and passes its taps to the owner; no download is started or stopped here. A draw
 * for a named book discards the old scroll view and ring, then lays out from the top, because
 * later frames are computed from earlier ones. Button and ring taps lock the weak owner reference
 * and forward a request. State and progress come back through setters that queue their screen
 * changes and test members that are null before the first draw. The download row fetched while
 * drawing is shared: progress reports write its counts and pause requests read them.
 */
#include "books/BookInfoView2.h"

#include <algorithm>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/text/UtilMethod.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/MyVerticalLable.h"
#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UIViewCreation.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

// The panel's sizes on this screen, phone or tablet.
struct PanelMetrics {
    double width;
    // Left and top inset of the content; the right edge of the values and the bottom of the block
    // keep the same distance.
    double margin;
    // Provisional height of the white block, replaced at the end of the layout by one measured
    // from the button.
    double blockHeight;
    // How much shorter the ring's side is than the cover's width.
    double ringInset;
    ui::Font font;
    double rowHeight;
    // The fixed height in which a caption's width is measured; the row itself uses rowHeight.
    double captionMeasureHeight;
    double captionExtraWidth;
    // Added to a value's measured height only when that height reaches rowHeight.
    double wrappedExtraHeight;
    ui::Size button;
    double buttonGap;
    double scrollExtraHeight;

    // Scales design sizes to the screen: 768 x 1024 for tablets, 320 x 568 for phones. A 375 x 667
    // phone gets a margin of 375 * 12 / 320 = 14.06 and a row height of 667 / 568 * 30 = 35.2.
    // Both lists are filled by position, so a new or moved field must change in the struct and in
    // both returns.
    static PanelMetrics current() {
        const auto& screen = ui::Screen::mainScreen();
        const double w = screen.bounds().width();
        const double h = screen.bounds().height();
        if (FormMetrics::isTablet()) {
            return {w,
                    w * 30 / 768,
                    h * 300 / 1024,
                    w * 20 / 768,
                    ui::Font::systemFontOfSize(18),
                    h * 60 / 1024,
                    h * 40 / 1024,
                    h * 20 / 1024,
                    h * 10 / 1024,
                    {w * 150 / 768, h * 60 / 1024},
                    h * 50 / 1024,
                    h * 30 / 1024};
        }
        return {w,
                w * 12 / 320,
                h / 568 * 100,
                w * 20 / 320,
                ui::Font::systemFontOfSize(15),
                h / 568 * 30,
                h / 568 * 40,
                h / 568 * 10,
                h / 568 * 5,
                {w * 80 / 320, h / 568 * 35},
                h / 568 * 20,
                h / 568 * 20};
    }
};

// Empty for "null", otherwise trimmed.
std::string cleaned(const std::string& field) {
    // The match with "null" is exact and comes before the trimming.
    return field == "null" ? std::string() : text::trimmed(field);
}

// Top alignment keeps a one-line caption level with the first line of a value that wraps.
std::shared_ptr<MyVerticalLable> rowLabel(const ui::Rect& frame, const ui::Font& font,
                                          const std::string& text, int lines) {
    return UILabelCreation::
        createVerticalLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine_verticalAlignment(
            frame, ui::Color::clearColor(), UIColorHex::colorFontDark(), font, ui::TextAlignment::Left, text,
            lines, MyVerticalLable::VerticalAlignmentTop);
}

}  // namespace

BookInfoView2::BookInfoView2(const ui::Rect& frame) : BaseView(frame) {}

void BookInfoView2::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    BaseView::drawRect(context, rect);
    // Leaves before anything is removed, so a draw without a named model keeps the panel as it
    // was. The test sees the raw name: "null" passes it and is drawn as an empty value.
    if (!model_ || model_->bookName().empty()) {
        return;
    }
    if (progressOfDownloadView_) {
        progressOfDownloadView_->removeFromSuperview();
    }
    if (scrollerView_) {
        scrollerView_->removeFromSuperview();
    }
    setUserInteractionEnabled(true);
    drawInfoView();
}

// Expects drawRect to have checked the model and detached the old views. The scroll view, block,
// cover and ring are made anew; the button is created once and then moved into each new block.
void BookInfoView2::drawInfoView() {
    const PanelMetrics m = PanelMetrics::current();
    const double w = m.width;
    scrollerView_ = ui::ScrollView::create({0, 0, w, frame().height()});
    scrollerView_->setBackgroundColor(UIColorHex::colorMainBg());
    addSubview(scrollerView_);

    infoView_ = UIViewCreation::createViewWithFrame_backgroundColor({0, 0, w, m.blockHeight},
                                                                    ui::Color::whiteColor());
    scrollerView_->addSubview(infoView_);

    // A third of the width less three margins. On a 320-wide phone that is 106.67 - 36 = 70.67,
    // the cover is 106 high, and the ring's side is 70.67 - 20 = 50.67.
    const double coverWidth = w / 3 - 3 * m.margin;
    cover_ = ui::ImageView::create({m.margin, m.margin, coverWidth, 1.5 * coverWidth});
    RemoteImage::setImage(cover_, model_->cover());
    infoView_->addSubview(cover_);

    const double ringSide = coverWidth - m.ringInset;
    // Made on every draw but attached only if the book has a download row, or later by
    // layoutPorgressView. It shares the cover's center, which works because both are placed in the
    // same block.
    progressOfDownloadView_ = ui::make<DownloadProgressView>(ui::Rect{0, 0, ringSide, ringSide});
    progressOfDownloadView_->setCenter(cover_->center());
    progressOfDownloadView_->setProgress(0);
    // shared_from_this needs the panel to be owned by a shared_ptr by the time it draws.
    progressOfDownloadView_->setDelegate(std::dynamic_pointer_cast<BookInfoView2>(shared_from_this()));

    const std::string nameCaption = text::format("%s: ", "书\t名");
    const std::string publisherCaption = text::format("%s: ", "出版社");
    const double captionWidth =
        UtilMethod::getWidthWithHeight_text_font(m.captionMeasureHeight, nameCaption, m.font) +
        m.captionExtraWidth;
    const double x0 = w / 3;
    // What remains right of the caption, less the margin at the screen's edge.
    const double valueWidth = w - w / 3 - m.margin - captionWidth;
    // One row at least, more when the text wraps. On a 568-high phone, a text measured at 18 gets
    // 30, and one measured at 36 gets 36 + 5 = 41.
    const auto valueHeight = [&](const std::string& value) {
        const double height = UtilMethod::getHeightWithWidth_text_font(valueWidth, value, m.font);
        return height < m.rowHeight ? m.rowHeight : height + m.wrappedExtraHeight;
    };

    const std::string name = cleaned(model_->bookName());
    infoView_->addSubview(rowLabel({x0, m.margin, captionWidth, m.rowHeight}, m.font, nameCaption, 1));
    const auto nameValue =
        rowLabel({x0 + captionWidth, m.margin, valueWidth, valueHeight(name)}, m.font, name, 0);
    infoView_->addSubview(nameValue);

    const std::string publisher = cleaned(model_->publishingHouseName());
    // Starts where the name's value ends, so a wrapped name pushes the publisher down instead of
    // overlapping it.
    const double publisherY = nameValue->frame().maxY();
    infoView_->addSubview(rowLabel({x0, publisherY, captionWidth, m.rowHeight}, m.font, publisherCaption, 1));
    const auto publisherValue =
        rowLabel({x0 + captionWidth, publisherY, valueWidth, valueHeight(publisher)}, m.font, publisher, 0);
    infoView_->addSubview(publisherValue);

    if (!btnDownload_) {
        // Below whichever reaches lower, the cover or the publisher. This runs for the first draw
        // only, so a later book with longer texts does not move the button.
        const double y = std::max(publisherValue->frame().maxY(), cover_->frame().maxY()) + m.buttonGap;
        btnDownload_ = UIButtonCreations::
            createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
                {(w - m.button.width) / 2, y, m.button.width, m.button.height},
                UIColorHex::colorWithHexString("1387E4"), ui::Color::whiteColor(), m.font, "", 2.5, 1,
                UIColorHex::colorWithHexString("0080E2"));
        btnDownload_->addTarget(weak_from_this(), ui::TouchUpInside,
                                [this](ui::Control&) { stateOfUserBookAction(); });
    }

    // A redraw takes the state from local storage, replacing whatever was set before. The restyle
    // is queued and therefore runs after the ring is attached below: the state has the last word
    // on the ring, even when a row exists.
    setStateOfUserBook(
        static_cast<std::uint64_t>(Util_RecordOfKindsDownload::bookOfUserStateInLocal(model_->code())));
    infoView_->addSubview(btnDownload_);

    // Null when the book has no download row. The ring then stays detached, progress reports are
    // shown without being kept, and a pause request carries zeros.
    record_ = Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(
        Resource_RecordOfKindsDownload::identityOfBookWithEid(model_->code()));
    if (record_) {
        infoView_->addSubview(progressOfDownloadView_);
        resetTheDownloadTaskOfProgressWithTotal_complete(record_->totalMeta(), record_->currentMeta());
        progressOfDownloadView_->setDownloadState(static_cast<std::uint64_t>(record_->downloadState()));
    }

    // Measured from the button, the lowest view, so the block encloses everything placed above.
    const double blockHeight = btnDownload_->frame().maxY() + m.margin;
    infoView_->setFrame({0, 0, w, blockHeight});
    scrollerView_->setContentSize({w, blockHeight + m.scrollExtraHeight});
}

// The stored state changes at once and only the look waits for the main queue. Each queued restyle
// carries its own copy of the state, so it applies the value of its own call.
void BookInfoView2::setStateOfUserBook(std::uint64_t state) {
    stateOfUserBook_ = state;
    asyncOnMain(weak_from_this(), [this, state] { restyle(state); });
}

void BookInfoView2::restyle(std::uint64_t state) {
    // Before the first draw there is no button to style. An unknown state is stored all the same,
    // and the button then does nothing when tapped.
    if (!btnDownload_ || state > StateDownload) {
        return;
    }
    const bool downloading = state == StateDownloading;
    const auto ring = progressOfDownloadView_;
    // The study state detaches the ring, while the other two only show or hide it. Going back to
    // downloading does not attach it again: that takes layoutPorgressView or a redraw.
    if (state == StateStudy && ring) {
        ring->removeFromSuperview();
    } else if (ring) {
        ring->setHidden(!downloading);
    }
    const char* title = state == StateStudy ? "学习" : downloading ? "下载中" : "下载";
    btnDownload_->setTitle_forState(localizedString(title), ui::ControlStateNormal);
    btnDownload_->setBackgroundColor(UIColorHex::colorWithHexString(downloading ? "CFCFCF" : "1387E4"));
    btnDownload_->layer().setBorderColor(UIColorHex::colorWithHexString(downloading ? "CFCFCF" : "0080E2"));
    btnDownload_->setEnabled(!downloading);
}

// Decides by the stored state, not by the title, so a tap that comes before the queued restyle
// already follows the new state.
void BookInfoView2::stateOfUserBookAction() {
    if (stateOfUserBook_ == StateStudy) {
        studyAction();
    } else if (stateOfUserBook_ == StateDownload) {
        downLoadAction();
    }
}

void BookInfoView2::studyAction() {
    if (const auto delegate = delegate_.lock()) {
        delegate->studyTheBook();
    }
}

void BookInfoView2::downLoadAction() {
    if (const auto delegate = delegate_.lock()) {
        delegate->downLoadTheBook();
    }
}

// Only attaches the ring, on top because it is added last. A hidden ring stays hidden until
// restyle shows it.
void BookInfoView2::layoutPorgressView() {
    asyncOnMain(weak_from_this(), [this] {
        if (infoView_ && progressOfDownloadView_) {
            infoView_->addSubview(progressOfDownloadView_);
        }
    });
}

// The ring stays attached, so a later change to the downloading state makes it visible again.
void BookInfoView2::hideProgressView() {
    asyncOnMain(weak_from_this(), [this] {
        if (progressOfDownloadView_) {
            progressOfDownloadView_->setHidden(true);
        }
    });
}

void BookInfoView2::resetPorgressView(const std::optional<DownloadProgress>& progress) {
    // Without a report the counts kept in the row stay as they are; only the ring goes back to its
    // minimum.
    if (!progress) {
        resetTheDownloadTaskOfProgressWithTotal_complete(0, 0);
        return;
    }
    if (record_) {
        record_->setCurrentMeta(progress->completedUnitCount);
        record_->setTotalMeta(progress->totalUnitCount);
    }
    resetTheDownloadTaskOfProgressWithTotal_complete(progress->totalUnitCount, progress->completedUnitCount);
}

// Takes the total first, the reverse of the owner's pause request. With total 200 and complete 50
// the ring shows 0.25; the casts matter, since integer division would give 0.
void BookInfoView2::resetTheDownloadTaskOfProgressWithTotal_complete(std::int64_t total,
                                                                     std::int64_t complete) {
    asyncOnMain(weak_from_this(), [this, total, complete] {
        if (progressOfDownloadView_) {
            progressOfDownloadView_->setProgress(total != 0 && complete != 0 ? static_cast<double>(complete) /
                                                                                   static_cast<double>(total)
                                                                             : 0.01);
        }
    });
}

void BookInfoView2::downloadTaskWithStart() {
    if (const auto delegate = delegate_.lock()) {
        delegate->onlyDownloadTheBook();
    }
}

// Hands over the counts of the last report, or those the row had when drawn if none has come
// since. The order is complete, then total.
void BookInfoView2::pauseWithLastCounts() {
    if (const auto delegate = delegate_.lock()) {
        delegate->pauseThedownloadTaskWithCompele_total(record_ ? record_->currentMeta() : 0,
                                                        record_ ? record_->totalMeta() : 0);
    }
}

void BookInfoView2::downloadTaskWithDuring() {
    pauseWithLastCounts();
}

// Ends in the same pause request as downloadTaskWithDuring.
void BookInfoView2::downloadTaskWithResume() {
    pauseWithLastCounts();
}

// The name tells the state the ring was in, not the wish: a press while paused asks the owner to
// resume.
void BookInfoView2::downloadTaskWithPause() {
    if (const auto delegate = delegate_.lock()) {
        delegate->resumeThedownloadTask();
    }
}

void BookInfoView2::downloadTaskWithFailed() {
    if (const auto delegate = delegate_.lock()) {
        delegate->reDownloadTheBookWhenDownloadFailed();
    }
}

}  // namespace parlivo
