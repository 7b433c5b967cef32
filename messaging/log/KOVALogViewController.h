#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/WithScreenRequests.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace ui {
class TextView;
}

// A plain text viewer of a log file or of a text, shown presented in a navigation stack of its
// own and closed by "退出". A file is read as UTF-8, or as ASCII when it is not valid UTF-8.
class KOVALogViewController : public WithScreenRequests<ui::ViewController> {
  public:
    static std::shared_ptr<KOVALogViewController> initWithFilepath(const std::string& path);
    static std::shared_ptr<KOVALogViewController> initWithContent(const std::string& content);

    const std::optional<std::string>& path() const { return path_; }
    const std::string& content() const { return content_; }

    void viewDidLoad() override;
    // With a text, scrolls to its end.
    void viewDidAppear(bool animated) override;
    // Dismisses the viewer, animated.
    void onDismiss();

  private:
    std::optional<std::string> path_;
    std::string content_;
    std::shared_ptr<ui::TextView> logTextView_;
};

}  // namespace parlivo
