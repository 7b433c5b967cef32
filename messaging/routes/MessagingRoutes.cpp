/*
 * Holds the one MessagingRoutes object the program asks for navigation and supplies the do-nothing
 * body of each route. Callers fetch the object through messagingRoutes() and call a virtual method
 * on it; an installed subclass answers with its override, and a route it leaves alone falls back
 * to the bodies here. The object sits in a function-local static that starts out as a plain
 * MessagingRoutes, so a call made before install() still has a target. Routes that return
 * something give null or false here, so callers have to cope with those answers.
 */
#include "messaging/routes/MessagingRoutes.h"

#include <utility>

namespace parlivo {

namespace {

// Returns the owning pointer by reference, so install() can replace what it holds while
// messagingRoutes() reads the same slot.
std::unique_ptr<MessagingRoutes>& installedRoutes() {
    // Built on the first call rather than at program load, so code running during static
    // initialisation can already use it without depending on the order of source files.
    static std::unique_ptr<MessagingRoutes> routes = std::make_unique<MessagingRoutes>();
    return routes;
}

}  // namespace

// Takes ownership and destroys the previous object, so a reference obtained earlier from
// messagingRoutes() dangles afterwards; fetch it anew for each use. The pointer must not be null,
// because messagingRoutes() dereferences it without a check.
void MessagingRoutes::install(std::unique_ptr<MessagingRoutes> routes) {
    installedRoutes() = std::move(routes);
}

MessagingRoutes& messagingRoutes() {
    return *installedRoutes();
}

std::shared_ptr<ui::ViewController> MessagingRoutes::screenNamed(const std::string&) {
    return nullptr;
}
void MessagingRoutes::openChat(ui::ViewController&, const ImSession&, ChatPlacement) {}
void MessagingRoutes::openPersonalCard(ui::ViewController&, const std::string&) {}
void MessagingRoutes::openTeamCard(ui::ViewController&, const ImTeam&) {}
void MessagingRoutes::openHistory(ui::ViewController&, const ImSession&, HistoryKind) {}
void MessagingRoutes::openTeamSearch(ui::ViewController&) {}
void MessagingRoutes::openCustomNotifications(ui::ViewController&) {}
void MessagingRoutes::openOwnProfile(ui::ViewController&) {}
void MessagingRoutes::backToMessagingHome(ui::ViewController&) {}
void MessagingRoutes::startCall(ui::ViewController&, const std::string&, CallKind) {}
void MessagingRoutes::startWhiteboard(ui::ViewController&, const std::string&, int, const std::string&) {}
void MessagingRoutes::openPicture(ui::ViewController&, const KOVAGalleryItem&) {}
void MessagingRoutes::openVideo(ui::ViewController&, const std::shared_ptr<ImVideoObject>&) {}
void MessagingRoutes::openPlace(ui::ViewController&, const std::shared_ptr<KOVALocationPoint>&) {}
void MessagingRoutes::openFile(ui::ViewController&, const std::shared_ptr<ImFileObject>&) {}
// The callback is dropped without being called, so a caller must not depend on hearing back. The
// same goes for the delegate of choosePlace and for `done` in openAudioText.
void MessagingRoutes::chooseFile(
    ui::ViewController&, std::function<void(const std::variant<std::string, Data>&, const std::string&)>) {}
void MessagingRoutes::choosePlace(ui::ViewController&, std::weak_ptr<KOVALocationViewControllerDelegate>) {}
void MessagingRoutes::openAudioText(ui::ViewController&, const std::shared_ptr<ImMessage>&,
                                    std::function<void()>) {}
std::shared_ptr<ui::View> MessagingRoutes::showSnapPicture(const ImMessage&,
                                                           const std::shared_ptr<ui::View>&) {
    return nullptr;
}
std::shared_ptr<ui::ViewController> MessagingRoutes::logViewer(const std::string&) {
    return nullptr;
}
std::shared_ptr<ui::ViewController> MessagingRoutes::logViewerOfText(const std::string&) {
    return nullptr;
}
std::shared_ptr<ui::TabBarController> MessagingRoutes::messagingTabBar() {
    return nullptr;
}
void MessagingRoutes::showMessagingTabBar() {}
void MessagingRoutes::answerCall(const std::string&, std::uint64_t, CallKind) {}
void MessagingRoutes::answerWhiteboard(const std::optional<std::string>&, const std::string&, int,
                                       const std::string&) {}
// With no override, an incoming call or whiteboard is never reported as meeting a busy user.
bool MessagingRoutes::isInCall() {
    return false;
}

}  // namespace parlivo
