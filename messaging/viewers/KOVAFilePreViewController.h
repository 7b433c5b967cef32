#pragma once

#include <memory>
#include <string>

#include "foundation/WithScreenRequests.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ImFileObject;

namespace ui {
class Button;
class DocumentInteractionController;
class Label;
class ProgressBar;
}  // namespace ui

// A file message: its name, and one button that downloads the file (with a progress bar),
// cancels the download while it runs, and once the file is on the device offers it to another
// application. Destroying the screen cancels a download still running.
class KOVAFilePreViewController : public WithScreenRequests<ui::ViewController> {
  public:
    static std::shared_ptr<KOVAFilePreViewController> initWithFileObject(
        std::shared_ptr<ImFileObject> fileObject);
    ~KOVAFilePreViewController() override;

    void viewDidLoad() override;

    const std::shared_ptr<ImFileObject>& fileObject() const { return fileObject_; }
    bool isDownLoading() const { return isDownLoading_; }

  private:
    // The name label, the progress bar and the button.
    void loadInterface();
    void onAction();
    void startDownload();
    void downloadProgressed(float progress);
    void downloadEnded(bool failed);
    void openWithOtherApplication();
    void setActionTitle(const std::string& title);

    std::shared_ptr<ImFileObject> fileObject_;
    bool isDownLoading_ = false;
    std::shared_ptr<ui::Button> actionBtn_;
    std::shared_ptr<ui::ProgressBar> progressView_;
    std::shared_ptr<ui::Label> fileNameLabel_;
    std::shared_ptr<ui::DocumentInteractionController> interactionController_;
};

}  // namespace parlivo
