/*
 * Draws one unit row and keeps its texts, bar and delete button in step with the download.
 * setUpRow stores the sizes and arguments, and resetDrawView then builds the labels and, for a
 * unit not on the device, reads the stored rows, adds the progress elements and shows the stored
 * state. Later changes come in through changeStateDownload and resetProgressData_totalByte, which
 * write to the subclass's record through its hooks and then update the views. The existence of
 * progress_downloadView_ is the switch for these updates: once unitHasDownload has removed the
 * elements, further states and counts are ignored.
 */
#include "download/views/UnitDownloadRow.h"

#include <cmath>
#include <cstdio>

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "library/DownloadTaskState.h"
#include "platform/core/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

// These three texts serve both the stored and the pushed states, so the two paths show the same
// words; each is passed through localizedString first.
constexpr const char* kPaused = "已暂停，点击继续下载";
constexpr const char* kDownloaded = "下载成功";
constexpr const char* kUnzipping = "解压中...";

// Whole megabytes in single precision, as the row has always counted them: 1 byte is 1M.
std::int32_t unitMegabytes(std::int64_t bytes) {
    // Rounds up after scaling: 1048576 bytes give 1 and 1048577 give 2. A float keeps 24
    // significant bits, so a larger count is rounded before it is scaled: 16777217 bytes count as
    // 16M.
    return static_cast<std::int32_t>(std::ceil(static_cast<float>(bytes) * (1.0f / 1024) * (1.0f / 1024)));
}

// The bar's fill for the counts: none while either rounds to 0M.
float progressOf(std::int64_t current, std::int64_t total) {
    // This also catches a total of 0, so the division below has a divisor. 5242880 of 10485760
    // bytes passes and gives 0.5.
    if (unitMegabytes(current) == 0 || unitMegabytes(total) == 0) {
        return 0;
    }
    return static_cast<float>(current) / static_cast<float>(total);
}

std::string megabytesText(std::int32_t current, std::int32_t total) {
    // Two 32-bit numbers take at most 11 characters each, so with the fixed text and the
    // terminator 28 bytes are the most that is needed.
    char text[48];
    std::snprintf(text, sizeof text, "%dM / %dM", current, total);
    return text;
}

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, double fontSize) {
    return UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        frame, ui::Color::clearColor(), UIColorHex::colorFontDark(), ui::Font::systemFontOfSize(fontSize),
        ui::TextAlignment::Left, "");
}

}  // namespace

void UnitDownloadRow::setUpRow(float wholeWidth, const ui::IndexPath& index, const std::string& name,
                               const std::string& bookId, const std::string& bookCode,
                               std::weak_ptr<V3_UnitOfDownloadManagerDelegate> delegate) {
    const FormMetrics metrics;
    unitWidth_ = wholeWidth;
    // The same pair, 50 and 80, is used for the row height in V3_DownloadManagerUnitsView; change
    // both together or the contents no longer fit the cell.
    unitHeight_ = static_cast<float>(metrics.y(50, 80));
    marginHor_ = static_cast<float>(metrics.x(8, 16));
    curIndexPath_ = index;
    unitName_ = name;
    bookId_ = bookId;
    bookCode_ = bookCode;
    delegate_ = std::move(delegate);
    // Comes last, because drawing reads the sizes and the name stored above.
    resetDrawView();
}

void UnitDownloadRow::resetDrawView() {
    drawBaseView();
    // Returning here leaves progress_downloadView_ null and recordRead_ false, so the row later
    // ignores states and counts and does not ask for a record.
    if (unitIsInLocal()) {
        lal_State_download_->setText(localizedString(kDownloaded));
        return;
    }
    // The order matters: drawProgressView takes the bar's first fill from the record, so the rows
    // are read before it, and initUserRecordState writes to the progress elements unchecked, so
    // they are built before that.
    const auto storedState = readStoredRows();
    recordRead_ = true;
    drawProgressView();
    if (storedState) {
        initUserRecordState(*storedState);
    } else {
        lal_State_download_->setText(localizedString("未下载，点击开始下载"));
    }
}

void UnitDownloadRow::drawBaseView() {
    const FormMetrics metrics;
    const double fontSize = metrics.tablet() ? 18 : 15;
    nameLabel_ = rowLabel(
        {marginHor_, metrics.y(0, 5), unitWidth_ - marginHor_ - metrics.x(25, 30), metrics.y(20, 35)},
        fontSize);
    nameLabel_->setText(unitName_);
    contentView()->addSubview(nameLabel_);
    const double top = nameLabel_->frame().maxY();
    lal_State_download_ =
        rowLabel({marginHor_, top, unitWidth_ - 2 * marginHor_, unitHeight_ - 2 - top}, fontSize);
    contentView()->addSubview(lal_State_download_);
}

void UnitDownloadRow::drawProgressView() {
    const FormMetrics metrics;
    // On a tablet the bar takes two fifths of the screen's width: 1000 points give 400.
    const double width =
        metrics.tablet() ? ui::Screen::mainScreen().bounds().size.width * 2 / 5 : metrics.x(200, 0);
    progress_downloadView_ =
        ui::ProgressBar::create({marginHor_, metrics.y(33, 59.5), width, metrics.y(10, 30)});
    progress_downloadView_->layer().setCornerRadius(metrics.y(10, 10));
    progress_downloadView_->setProgressTintColor(ui::Color::greenColor());
    progress_downloadView_->setTrackTintColor(ui::Color::lightGrayColor());
    progress_downloadView_->setUserInteractionEnabled(false);
    // The vertical scale thickens the bar threefold; the horizontal scale of 1 keeps its right
    // edge, from which the size text is placed below.
    progress_downloadView_->setTransform(ui::AffineTransform::makeScale(1, 3));
    progress_downloadView_->setHidden(true);
    contentView()->addSubview(progress_downloadView_);

    const double side = metrics.x(15, 40);
    btn_clearDownload_ = ui::Button::create();
    btn_clearDownload_->setFrame({unitWidth_ - metrics.x(25, 70), (unitHeight_ - side) / 2, side, side});
    btn_clearDownload_->setBackgroundColor(ui::Color::clearColor());
    btn_clearDownload_->setImage_forState(ui::Image::imageNamed("clean_down.png"), ui::ControlStateNormal);
    // The button belongs to the row, so the callback holds the row by a weak owner and a plain
    // pointer; a shared pointer here would keep the row alive through its own button.
    btn_clearDownload_->addTarget(weak_from_this(), ui::TouchUpInside,
                                  [this](ui::Control&) { clearDownloadTaskAction(); });
    btn_clearDownload_->setHidden(true);
    contentView()->addSubview(btn_clearDownload_);

    // The size text fills the gap between the bar and the delete button, so both need their frames
    // first.
    const double left = progress_downloadView_->frame().maxX() + marginHor_;
    lal_progress_ = rowLabel(
        {left, lal_State_download_->frame().origin.y,
         btn_clearDownload_->frame().origin.x - marginHor_ - left, lal_State_download_->frame().size.height},
        metrics.tablet() ? 18 : 15);
    lal_progress_->setHidden(true);
    contentView()->addSubview(lal_progress_);
    // The text stays empty until a state or a size is sent.
    progress_downloadView_->setProgress(progressOf(recordCurrent(), recordTotal()));
}

// Swaps the status text for the progress elements or back. A caller that wants a different mix
// changes single elements after this call.
void UnitDownloadRow::showProgressView(bool show) {
    if (!handlesProgress()) {
        return;
    }
    lal_State_download_->setHidden(show);
    progress_downloadView_->setHidden(!show);
    lal_progress_->setHidden(!show);
    btn_clearDownload_->setHidden(!show);
}

// Ends the handling of the unit. Resetting the pointers makes handlesProgress() false, so code
// that runs after this must not touch the three elements. The null check lets a row without them
// pass through.
void UnitDownloadRow::unitHasDownload() {
    lal_State_download_->setHidden(false);
    for (const auto& view : {std::static_pointer_cast<ui::View>(lal_progress_),
                             std::static_pointer_cast<ui::View>(progress_downloadView_),
                             std::static_pointer_cast<ui::View>(btn_clearDownload_)}) {
        if (view) {
            view->removeFromSuperview();
        }
    }
    lal_progress_.reset();
    progress_downloadView_.reset();
    btn_clearDownload_.reset();
}

// Shows a stored state without writing it back to the record. States not listed, such as
// DownloadTaskStateStart, leave the row as it was drawn.
void UnitDownloadRow::initUserRecordState(std::int64_t state) {
    switch (state) {
        case DownloadTaskStateWaiting:
            showProgressView(true);
            lal_progress_->setText(localizedString("等待中..."));
            break;
        case DownloadTaskStateDuring:
        case DownloadTaskStateResume:
            showProgressView(true);
            lal_State_download_->setText("");
            // Full stored counts move the row straight on to DownloadTaskStateEnding.
            resetProgressData_totalByte(recordCurrent(), recordTotal());
            break;
        case DownloadTaskStatePause:
            lal_State_download_->setText(localizedString(kPaused));
            showProgressView(false);
            // The call above hides the delete button as well, so it is shown again after it; a
            // task stored as paused can then be deleted from the row.
            btn_clearDownload_->setHidden(false);
            break;
        case DownloadTaskStateEnding:
        case DownloadTaskStateUnZip:
            showProgressView(true);
            lal_State_download_->setText("");
            lal_progress_->setText(localizedString(kUnzipping));
            break;
        case DownloadTaskStateDown:
            unitHasDownload();
            lal_State_download_->setText(localizedString(kDownloaded));
            break;
        case DownloadTaskStateFailed:
            showProgressView(true);
            lal_State_download_->setText("");
            lal_progress_->setText(localizedString("下载失败"));
            break;
        default:
            break;
    }
}

void UnitDownloadRow::showUnitOnDevice() {
    if (!handlesProgress()) {
        return;  // the row shows the unit on the device already, or never handled it
    }
    lal_State_download_->setText(localizedString(kDownloaded));
    unitHasDownload();
    setRecordState(DownloadTaskStateDown);
}

void UnitDownloadRow::showUnitHandled() {
    showProgressView(true);
}

// Resets the texts and the state, while the byte counts in the record stay as they were.
void UnitDownloadRow::showUnitNotOnDevice() {
    if (!handlesProgress()) {
        return;
    }
    lal_State_download_->setText(localizedString("未下载，点击开始下载"));
    showProgressView(false);
    setRecordState(DownloadTaskStatePrepare);
}

void UnitDownloadRow::changeStateDownload(std::uint64_t state) {
    if (!handlesProgress()) {
        return;
    }
    // Recorded before the switch, because resetProgressData_totalByte can call back in here with
    // DownloadTaskStateEnding, and that newer state has to be the one that remains.
    setRecordState(static_cast<std::int64_t>(state));
    switch (state) {
        case DownloadTaskStatePrepare:
            break;
        case DownloadTaskStateWaiting:
            lal_State_download_->setText("");
            lal_progress_->setText(localizedString("等待中..."));
            showProgressView(true);
            resetProgressData_totalByte(recordCurrent(), recordTotal());
            break;
        case DownloadTaskStateStart:
        case DownloadTaskStateDuring:
        case DownloadTaskStateResume:
            lal_State_download_->setText("");
            showProgressView(true);
            break;
        case DownloadTaskStatePause:
            lal_State_download_->setText(localizedString(kPaused));
            showProgressView(false);
            break;
        case DownloadTaskStateEnding:
        case DownloadTaskStateUnZip:
            lal_State_download_->setText("");
            lal_progress_->setText(localizedString(kUnzipping));
            break;
        case DownloadTaskStateDown:
            lal_State_download_->setText(localizedString(kDownloaded));
            // An earlier state may have hidden the status label; this call shows it again along
            // with removing the progress elements.
            unitHasDownload();
            break;
        case DownloadTaskStateFailed:
            lal_State_download_->setText("");
            lal_progress_->setText(localizedString("下载失败..."));
            break;
        default:
            lal_State_download_->setText(localizedString(kPaused));
            break;
    }
}

void UnitDownloadRow::resetProgressData_totalByte(std::int64_t current, std::int64_t total) {
    // Counts such as 5 of 0 are dropped whole, so record, text and bar keep their last values.
    // Equal counts pass, and 0 of 0 shows "0M / 0M".
    if (!handlesProgress() || total < current) {
        return;
    }
    setRecordCounts(current, total);
    lal_progress_->setText(megabytesText(unitMegabytes(current), unitMegabytes(total)));
    const float ratio = progressOf(current, total);
    progress_downloadView_->setProgress(ratio);
    // Full counts such as 3145728 of 3145728 end the transfer here, without waiting for a state to
    // be sent. The nested call sends no counts, so it goes no deeper.
    if (ratio >= 1) {
        changeStateDownload(DownloadTaskStateEnding);
    }
}

void UnitDownloadRow::clearDownloadTaskAction() {
    // The record may be asked only once the stored rows were read.
    const std::int64_t state = recordRead_ ? recordState() : 0;
    const bool ending =
        state == DownloadTaskStateEnding || state == DownloadTaskStateDown || state == DownloadTaskStateUnZip;
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", localizedString(ending ? "已下载完成，正在处理，确定删除下载？" : "确定删除下载？"),
        localizedString("取消"), {localizedString("删除")},
        [weakSelf = std::weak_ptr(std::static_pointer_cast<UnitDownloadRow>(shared_from_this()))](int) {
            // The alert can outlast the row, so row and delegate are looked up at the tap, and
            // nothing happens if either is gone. The row reports its index path and leaves its own
            // state unchanged.
            const auto self = weakSelf.lock();
            const auto target = self ? self->delegate() : nullptr;
            if (target) {
                target->clearTheUnitDownloadTask(self->curIndexPath_);
            }
        },
        nullptr);
}

}  // namespace parlivo
