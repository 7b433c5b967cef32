/*
 * Puts a burn-after-reading picture on screen and then fills it from disk or from the network. The
 * attachment is found by casting down from the message, and the view is presented empty; the
 * picture is sought only in the completion of that animation. Both the completion and the download
 * callbacks hold the view weakly, so a view released early is simply left alone.
 */
#include "messaging/viewers/KOVAGalleryViewControllerSingleView.h"

#include <cstdint>
#include <filesystem>
#include <memory>

#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/viewers/SingleSnapView.h"
#include "messaging/views/UIViewKOVAPresent.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImMessage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/RemoteImage.h"
#include "platform/widgets/Toast.h"

namespace parlivo {

std::shared_ptr<SingleSnapView> KOVAGalleryViewControllerSingleView::alertSingleSnapViewWithMessage_baseView(
    const ImMessage& message, const std::shared_ptr<ui::View>& baseView) {
    // A message of another kind makes one of the two casts null, and both cases end in the same
    // null check below.
    auto custom = std::dynamic_pointer_cast<ImCustomObject>(message.messageObject);
    const auto snap =
        custom ? std::dynamic_pointer_cast<KOVASnapchatAttachment>(custom->attachment) : nullptr;
    if (!snap) {
        return nullptr;
    }
    auto view = SingleSnapView::initWithFrame_messageObject(ui::Screen::mainScreen().bounds(), custom);
    // The attachment is captured by shared pointer, so its path and address can still be read when
    // the animation ends, even if the message has gone.
    UIViewKOVAPresent::presentView_animated_complete(
        baseView, view, true, [weakView = std::weak_ptr<SingleSnapView>(view), snap] {
            const auto shown = weakView.lock();
            if (!shown) {
                return;
            }
            // Only a file that the picture's md5 names inside the account's folder is read.
            const std::string path = snap->filepath();
            std::error_code error;
            // With the error_code overload a failed lookup gives false instead of throwing, and so
            // falls through to the download.
            if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
                shown->setImage(ui::Image::imageWithContentsOfFile(path));
                shown->setProgress(1);
            } else {
                downloadImage_imageView(snap->url, shown);
            }
        });
    return view;
}

void KOVAGalleryViewControllerSingleView::downloadImage_imageView(
    const std::string& url, const std::shared_ptr<SingleSnapView>& imageView) {
    const std::weak_ptr<SingleSnapView> weakView = imageView;
    RemoteImage::setImageWithProgress(
        imageView, url, "",
        [weakView](std::int64_t received, std::int64_t expected) {
            const auto view = weakView.lock();
            // An unknown or zero total is skipped, which also avoids a division by zero. With a
            // known one, 512 of 2048 bytes set the bar to 0.25.
            if (view && expected > 0) {
                view->setProgress(static_cast<double>(received) / static_cast<double>(expected));
            }
        },
        [weakView](const ui::ImagePtr& image) {
            const auto view = weakView.lock();
            if (!view) {
                return;
            }
            // A null image means the load failed. On success the bar is filled here too, since it
            // may never have moved if no total was known.
            if (image) {
                view->setProgress(1);
            } else {
                Toast::showAt(view, "下载图片失败", 2.0, "center");
            }
        });
}

}  // namespace parlivo
