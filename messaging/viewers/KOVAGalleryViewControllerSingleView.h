#pragma once

#include <memory>
#include <string>

namespace parlivo {

class ImMessage;
class SingleSnapView;

namespace ui {
class View;
}

// The gallery's showing of a burn-after-reading picture while a finger holds its cell.
class KOVAGalleryViewControllerSingleView {
  public:
    // Presents a SingleSnapView over the base view's window, growing from the base view, and
    // fills it once grown: from the picture's own file when this device has one (the sender's),
    // else from its address. None, and nothing presented, for a message that carries no
    // burn-after-reading picture.
    static std::shared_ptr<SingleSnapView> alertSingleSnapViewWithMessage_baseView(
        const ImMessage& message, const std::shared_ptr<ui::View>& baseView);
    // Loads the address into the view, its bar following the bytes; "下载图片失败" when it
    // cannot be loaded. Nothing is written to disk.
    static void downloadImage_imageView(const std::string& url,
                                        const std::shared_ptr<SingleSnapView>& imageView);

  protected:
    KOVAGalleryViewControllerSingleView() = default;
};

}  // namespace parlivo
