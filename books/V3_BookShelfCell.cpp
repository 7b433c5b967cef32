#include "books/V3_BookShelfCell.h"

#include "books/ShelfMetrics.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/views/RoundedBorder.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Image.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

constexpr double kLeastProgress = 0.001;
constexpr const char* kUnnamedBook = "暂无书本名称";

}  // namespace

void V3_BookShelfCell::drawSubView() {
    for (const auto& old : {std::static_pointer_cast<ui::View>(ctrl_),
                            std::static_pointer_cast<ui::View>(progressOfDownloadView_),
                            std::static_pointer_cast<ui::View>(stateImgV_)}) {
        if (old) {
            old->removeFromSuperview();
        }
    }
    const ShelfMetrics metrics = ShelfMetrics::current();
    const ui::Size size = frame().size;
    ctrl_ = ui::Control::create({0, 0, size.width, size.height});
    ctrl_->setBackgroundColor(ui::Color::clearColor());
    applyRoundedBorder(*ctrl_, 0, 1, ui::Color::clearColor());
    ctrl_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { bookSelectAction(); });
    auto longPress = std::make_shared<ui::LongPressGestureRecognizer>();
    longPress->addTarget(weak_from_this(),
                         [this](ui::GestureRecognizer& recognizer) { handleLongPress(recognizer); });
    ctrl_->addGestureRecognizer(longPress);
    contentView()->addSubview(ctrl_);

    const double coverHeight = 1.5 * size.width;
    bookImgV_ = ui::ImageView::create({0, 0, size.width, coverHeight});
    ctrl_->addSubview(bookImgV_);
    stateImgV_ = ui::ImageView::create({0, 0, metrics.missingMark, metrics.missingMark});
    ctrl_->addSubview(stateImgV_);
    booksNameLal_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {0, coverHeight, size.width, size.height - coverHeight}, ui::Color::clearColor(),
            UIColorHex::colorWithHex_alpha(0x333333, 1), metrics.nameFont, ui::TextAlignment::Left, "", 0);
    ctrl_->addSubview(booksNameLal_);
}

void V3_BookShelfCell::setBookDetailModel(const UserBookShelfOnLocal& item) {
    bookDetailModel_ = item;
    RemoteImage::setImage(bookImgV_, item.bookCover);
    const std::string name = item.bookName == "null" ? std::string() : text::trimmed(item.bookName);
    booksNameLal_->setText(name.empty() ? kUnnamedBook : item.bookName);

    const auto state = Util_RecordOfKindsDownload::bookStateInLocal(item.bookCode);
    stateImgV_->setImage(state == BookPackageStateMissing ? ui::Image::imageNamed("delete_tag.png")
                                                          : nullptr);
    if (state != BookPackageStateDownloading) {
        return;
    }
    record_ = Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(
        Resource_RecordOfKindsDownload::identityOfBookWithEid(item.bookCode));
    if (record_) {
        drawDownloadProgressView();
        setDownloadState(static_cast<std::uint64_t>(record_->downloadState()));
    }
}

void V3_BookShelfCell::setDownloadState(std::uint64_t state) {
    downloadState_ = state;
    if (record_) {
        record_->setDownloadState(static_cast<std::int64_t>(state));
    }
    if (!progressOfDownloadView_) {
        return;
    }
    progressOfDownloadView_->setDownloadState(state);
    switch (state) {
        case DownloadTaskStatePrepare:
        case DownloadTaskStateWaiting:
        case DownloadTaskStateDuring:
        case DownloadTaskStatePause:
        case DownloadTaskStateResume:
        case DownloadTaskStateEnding:
        case DownloadTaskStateFailed:
            progressOfDownloadView_->setHidden(false);
            break;
        case DownloadTaskStateDown:
            progressOfDownloadView_->setHidden(true);
            progressOfDownloadView_->removeFromSuperview();
            break;
        default:
            break;
    }
}

void V3_BookShelfCell::drawDownloadProgressView() {
    if (!progressOfDownloadView_) {
        const double width = frame().width();
        const double side = width * 3 / 4;
        progressOfDownloadView_ =
            ui::make<DownloadProgressView>(ui::Rect{width / 8, 1.5 * width / 2 - side / 2, side, side});
        if (record_) {
            resetTheDownloadTaskOfProgressWithTotal_complete(record_->totalMeta(), record_->currentMeta());
        }
        progressOfDownloadView_->setDelegate(std::dynamic_pointer_cast<V3_BookShelfCell>(shared_from_this()));
    }
    contentView()->addSubview(progressOfDownloadView_);
}

void V3_BookShelfCell::resetTheDownloadTaskOfProgressWithTotal_complete(std::int64_t total,
                                                                        std::int64_t complete) {
    progressOfDownloadView_->setProgress(total != 0 && complete != 0
                                             ? static_cast<float>(complete) / static_cast<float>(total)
                                             : kLeastProgress);
}

void V3_BookShelfCell::resetPorgressView(float progress) {
    asyncOnMain(weak_from_this(), [this, progress] {
        if (progressOfDownloadView_) {
            progressOfDownloadView_->setProgress(progress == 0 ? kLeastProgress : progress);
        }
    });
}

void V3_BookShelfCell::layoutPorgressView() {
    asyncOnMain(weak_from_this(), [this] {
        if (progressOfDownloadView_) {
            progressOfDownloadView_->setHidden(false);
        }
    });
}

void V3_BookShelfCell::hideProgressView() {
    asyncOnMain(weak_from_this(), [this] {
        if (progressOfDownloadView_) {
            progressOfDownloadView_->setHidden(true);
        }
    });
}

void V3_BookShelfCell::bookSelectAction() {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsSelect(curIndexPath_.row);
    }
}

void V3_BookShelfCell::handleLongPress(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizer::State::Began) {
        return;
    }
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsLongSelect(curIndexPath_.row);
    }
}

void V3_BookShelfCell::downloadTaskWithPrepare() {
    if (const auto delegate = delegate_.lock()) {
        delegate->startDownloadTaskWithBookEid(bookDetailModel_.bookCode);
    }
}

void V3_BookShelfCell::pauseWithLastCounts() {
    if (const auto delegate = delegate_.lock()) {
        delegate->pauseDownloadTaskWithBookEid_downloadData_totalData(bookDetailModel_.bookCode,
                                                                      record_ ? record_->currentMeta() : 0,
                                                                      record_ ? record_->totalMeta() : 0);
    }
}

void V3_BookShelfCell::downloadTaskWithDuring() {
    pauseWithLastCounts();
}

void V3_BookShelfCell::downloadTaskWithResume() {
    pauseWithLastCounts();
}

void V3_BookShelfCell::downloadTaskWithPause() {
    if (const auto delegate = delegate_.lock()) {
        delegate->resumeDownloadTaskWithBookEid(bookDetailModel_.bookCode);
    }
}

void V3_BookShelfCell::downloadTaskWithFailed() {
    if (const auto delegate = delegate_.lock()) {
        delegate->reDownloadTheDownloadFailedBookEid(bookDetailModel_.bookCode);
    }
}

}  // namespace parlivo
