/*
 * Drives one button through downloading, cancelling and opening a message's file. Each tap checks
 * afresh whether the file exists at its path, and that answer comes before the isDownLoading_ flag
 * in choosing what the tap does. Progress reports raise the flag and show the bar; the end of the
 * download or a cancelling tap lowers it and hides the bar. The path is also the key by which a
 * download is cancelled.
 */
#include "messaging/viewers/KOVAFilePreViewController.h"

#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImMessageObject.h"
#include "platform/im/ImResourceService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/DocumentInteractionController.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace {

constexpr const char* kDownloadTitle = "下载文件";
constexpr const char* kCancelTitle = "取消下载";
constexpr const char* kRetryTitle = "下载失败，点击重新下载";
constexpr const char* kOpenTitle = "用其他应用程序打开";

}  // namespace

std::shared_ptr<KOVAFilePreViewController> KOVAFilePreViewController::initWithFileObject(
    std::shared_ptr<ImFileObject> fileObject) {
    auto screen = std::make_shared<KOVAFilePreViewController>();
    screen->fileObject_ = std::move(fileObject);
    return screen;
}

KOVAFilePreViewController::~KOVAFilePreViewController() {
    // A screen made without initWithFileObject has no file object, hence the check.
    if (fileObject_) {
        ImClient::instance()->resourceService()->cancelTask(fileObject_->path);
    }
}

void KOVAFilePreViewController::loadInterface() {
    const double width = view()->bounds().size.width;
    constexpr double kMargin = 20;
    const unsigned stretches = ui::FlexibleWidth;

    // The parts are stacked at fixed heights: the name from 160 to 220, the bar from 240, the
    // button from 270 to 314. In a view 375 wide each is 335 wide, and the mask lets that width
    // follow the view.
    fileNameLabel_ = ui::Label::create({kMargin, 160, width - 2 * kMargin, 60});
    fileNameLabel_->setNumberOfLines(0);
    fileNameLabel_->setTextAlignment(ui::TextAlignment::Center);
    fileNameLabel_->setAutoresizingMask(stretches);
    view()->addSubview(fileNameLabel_);

    progressView_ = ui::ProgressBar::create({kMargin, 240, width - 2 * kMargin, ui::ProgressBar::kHeight});
    progressView_->setAutoresizingMask(stretches);
    view()->addSubview(progressView_);

    actionBtn_ = ui::Button::buttonWithType(ui::Button::Type::System);
    actionBtn_->setFrame({kMargin, 270, width - 2 * kMargin, 44});
    actionBtn_->setAutoresizingMask(stretches);
    view()->addSubview(actionBtn_);
}

void KOVAFilePreViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // The label, bar and button must exist before the lines below fill them. fileObject_ must be
    // set by now too, as it is read without a check.
    loadInterface();
    setTitle(fileObject_->displayName);
    fileNameLabel_->setText(fileObject_->displayName);
    progressView_->setHidden(true);
    actionBtn_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { onAction(); });
    setActionTitle(std::filesystem::exists(fileObject_->path) ? kOpenTitle : kDownloadTitle);
}

void KOVAFilePreViewController::onAction() {
    if (std::filesystem::exists(fileObject_->path)) {
        openWithOtherApplication();
    } else if (isDownLoading_) {
        ImClient::instance()->resourceService()->cancelTask(fileObject_->path);
        // The bar, title and flag are put back here, without waiting for the service to report an
        // end, so the next tap goes to startDownload.
        progressView_->setHidden(true);
        progressView_->setProgress(0);
        setActionTitle(kDownloadTitle);
        isDownLoading_ = false;
    } else {
        startDownload();
    }
}

// Progress is taken as the service reports it, on the main thread: the service drops the
// reports of a cancelled download, which a further turn of the loop would let through.
void KOVAFilePreViewController::startDownload() {
    // Success and failure both finish in downloadEnded, which restores the flag and the bar in one
    // place. The progress callback holds the screen weakly, so it does not keep a closed screen
    // alive.
    requests().call(
        &ImResourceService::download, ImClient::instance()->resourceService(), fileObject_->url,
        fileObject_->path,
        ImProgress(weakCallback(weak_from_this(), [this](float progress) { downloadProgressed(progress); })),
        whenDone([this] { downloadEnded(false); }).onError([this](const ImError&) { downloadEnded(true); }));
}

void KOVAFilePreViewController::downloadProgressed(float progress) {
    // Every report sets the whole downloading state again, so none of them has to be known as the
    // first.
    isDownLoading_ = true;
    progressView_->setHidden(false);
    progressView_->setProgress(progress);
    setActionTitle(kCancelTitle);
}

void KOVAFilePreViewController::downloadEnded(bool failed) {
    isDownLoading_ = false;
    progressView_->setHidden(true);
    if (failed) {
        // A retry begins with an empty bar instead of the point where this download broke off.
        progressView_->setProgress(0);
        setActionTitle(kRetryTitle);
    } else {
        setActionTitle(kOpenTitle);
    }
}

// Hands the file to another application through the platform's menu, which only records what
// it offered: a file someone else sent is never opened or run here.
void KOVAFilePreViewController::openWithOtherApplication() {
    // Held in a member so that the controller outlives this call while its menu is on screen.
    interactionController_ =
        ui::DocumentInteractionController::interactionControllerWithURL("file://" + fileObject_->path);
    // False means the menu could not be presented; the user is then told that no application was
    // found for the file.
    if (!interactionController_->presentOpenInMenuFromRect_inView_animated(view()->frame(), *view(), true)) {
        ui::AlertView::create("", "未找到打开该应用的程序", {}, "确定")->show();
    }
}

void KOVAFilePreViewController::setActionTitle(const std::string& title) {
    actionBtn_->setTitle_forState(title, ui::ControlStateNormal);
}

}  // namespace parlivo
