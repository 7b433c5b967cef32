/*
 * Serves the open-in menu from one shared table of applications, keyed by lower-case extension,
 * and notes each offer in a log kept beside that table. A controller keeps its own address and
 * last offer; the table is consulted anew at each presentation.
 */
#include "platform/ui/DocumentInteractionController.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/core/SingleInstance.h"
#include "platform/core/TextCase.h"

namespace parlivo::ui {

namespace {

// The mutex guards the table; the log is used without taking it.
struct OpeningApplications {
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> byExtension;  // lower case, without the dot
    CallLog callLog{"DocumentInteractionController"};
};

std::shared_ptr<OpeningApplications> openingApplications() {
    return SingleInstance<OpeningApplications>::get();
}

std::string extensionOf(const std::string& url) {
    const std::string extension = std::filesystem::path(url).extension().string();
    return text::lowercased(extension.empty() ? extension : extension.substr(1));
}

}  // namespace

std::shared_ptr<DocumentInteractionController> DocumentInteractionController::interactionControllerWithURL(
    std::string url) {
    callLog().record("interactionControllerWithURL", {url});
    return std::shared_ptr<DocumentInteractionController>(new DocumentInteractionController(std::move(url)));
}

bool DocumentInteractionController::presentOpenInMenuFromRect_inView_animated(const Rect&, View&, bool) {
    const auto applications = openingApplications();
    {
        const std::lock_guard lock(applications->mutex);
        const auto found = applications->byExtension.find(extensionOf(url_));
        // The list is copied under the lock, so a later declaration leaves this offer as it was.
        // An undeclared extension clears the previous offer.
        offered_ = found == applications->byExtension.end() ? std::vector<std::string>{} : found->second;
    }
    // The log entry is the address followed by the applications, and is written even when the
    // offer is empty.
    std::vector<std::string> arguments{url_};
    arguments.insert(arguments.end(), offered_.begin(), offered_.end());
    callLog().record("presentOpenInMenu", arguments);
    return !offered_.empty();
}

void DocumentInteractionController::setApplicationsForExtension(const std::string& extension,
                                                                std::vector<std::string> applications) {
    const auto opening = openingApplications();
    const std::lock_guard lock(opening->mutex);
    // Replaces the whole earlier list for the extension. Lowering the case here matches the key
    // that extensionOf builds.
    opening->byExtension[text::lowercased(extension)] = std::move(applications);
}

CallLog& DocumentInteractionController::callLog() {
    return openingApplications()->callLog;
}

}  // namespace parlivo::ui
