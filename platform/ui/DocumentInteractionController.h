#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/ui/Geometry.h"

namespace parlivo::ui {

class View;

// The platform's offer to hand a file over to another application. Nothing is ever launched,
// opened or executed here, whatever the file (one another user sent, say): the controller
// records the file and the menu of applications it offered. Which applications open a kind
// of file is declared by tests and the device, by extension; none opens anything until then.
// Main thread only.
class DocumentInteractionController {
  public:
    // `url`: the file's address ("file://…").
    static std::shared_ptr<DocumentInteractionController> interactionControllerWithURL(std::string url);

    const std::string& URL() const { return url_; }

    // Offers the menu of the applications that open the file, pointing at `rect` of `view`;
    // false, and no menu, when none opens it.
    bool presentOpenInMenuFromRect_inView_animated(const Rect& rect, View& view, bool animated);
    // What the last menu offered; empty when none was offered.
    const std::vector<std::string>& offeredApplications() const { return offered_; }

    // The applications that open files with the extension (without the dot, any case).
    static void setApplicationsForExtension(const std::string& extension,
                                            std::vector<std::string> applications);
    // Every controller's calls, in order; the log and the declared applications start empty
    // again after resetSingletonsForTesting().
    static CallLog& callLog();

  private:
    explicit DocumentInteractionController(std::string url) : url_(std::move(url)) {}

    const std::string url_;
    std::vector<std::string> offered_;
};

}  // namespace parlivo::ui
