#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/Data.h"

namespace parlivo {

namespace ui {
class TabBarController;
class View;
class ViewController;
}  // namespace ui

class ImFileObject;
class ImMessage;
struct ImSession;
struct ImTeam;
class ImVideoObject;
struct KOVAGalleryItem;
class KOVALocationPoint;
class KOVALocationViewControllerDelegate;

// Where a chat opens, against the screen that opens it.
enum class ChatPlacement {
    OnTop,     // pushed over the opener
    InPlace,   // the opener leaves the stack, so going back from the chat leads to the opener's opener
    OverRoot,  // the stack goes back to its root first, so the chat sits right over it
};

enum class CallKind { Audio, Video };

enum class HistoryKind { Cloud, Local };

// How a messaging screen opens a screen of another messaging folder, and how a manager reaches
// the screens: by route, never by including the screen. The folder on top (messaging/home)
// installs the routes while the program starts; an unfilled route does nothing, as a screen
// with no navigation stack does.
class MessagingRoutes {
  public:
    virtual ~MessagingRoutes() = default;

    // Called while the program starts, before any screen exists.
    static void install(std::unique_ptr<MessagingRoutes> routes);

    // A new screen of the class a row names ("KOVABlackListViewController"), null for another name.
    virtual std::shared_ptr<ui::ViewController> screenNamed(const std::string& className);

    // Screens opened over `from`, on its navigation stack.
    virtual void openChat(ui::ViewController& from, const ImSession& session,
                          ChatPlacement placement = ChatPlacement::OnTop);
    virtual void openPersonalCard(ui::ViewController& from, const std::string& userId);
    // The card of the team's kind: a discussion group's or a class group's.
    virtual void openTeamCard(ui::ViewController& from, const ImTeam& team);
    virtual void openHistory(ui::ViewController& from, const ImSession& session, HistoryKind kind);
    // The search for a team by its number.
    virtual void openTeamSearch(ui::ViewController& from);
    // The custom notifications received, where one is also composed.
    virtual void openCustomNotifications(ui::ViewController& from);
    // The signed-in user's own profile editor.
    virtual void openOwnProfile(ui::ViewController& from);
    // Pops `from`'s stack back to the messaging home, or to its root when the home is not on it.
    virtual void backToMessagingHome(ui::ViewController& from);
    // An outgoing call to `callee`, coming in from the top.
    virtual void startCall(ui::ViewController& from, const std::string& callee, CallKind kind);
    // A whiteboard session with `peerId` for `services`, presented over `from`.
    virtual void startWhiteboard(ui::ViewController& from, const std::string& peerId, int services,
                                 const std::string& info);

    // The viewers a chat opens over itself: a picture, a video, a place, a file, the file to
    // send (its path or its bytes, and the path's extension), the place to send (told to
    // `delegate`), and an audio message's text (`done` once it is recognised).
    virtual void openPicture(ui::ViewController& from, const KOVAGalleryItem& item);
    virtual void openVideo(ui::ViewController& from, const std::shared_ptr<ImVideoObject>& video);
    virtual void openPlace(ui::ViewController& from, const std::shared_ptr<KOVALocationPoint>& place);
    virtual void openFile(ui::ViewController& from, const std::shared_ptr<ImFileObject>& file);
    virtual void chooseFile(
        ui::ViewController& from,
        std::function<void(const std::variant<std::string, Data>& file, const std::string& extension)>
            chosen);
    virtual void choosePlace(ui::ViewController& from,
                             std::weak_ptr<KOVALocationViewControllerDelegate> delegate);
    virtual void openAudioText(ui::ViewController& from, const std::shared_ptr<ImMessage>& message,
                               std::function<void()> done);
    // A burn-after-reading picture shown over the window while a finger holds its cell, growing
    // from `cell`; the view shown, or null when the message carries no such picture.
    virtual std::shared_ptr<ui::View> showSnapPicture(const ImMessage& message,
                                                      const std::shared_ptr<ui::View>& cell);
    // A log viewer on a file's lines, or on a text.
    virtual std::shared_ptr<ui::ViewController> logViewer(const std::string& filepath);
    virtual std::shared_ptr<ui::ViewController> logViewerOfText(const std::string& content);

    // The messaging-only tab bar when it is the window's root, else null.
    virtual std::shared_ptr<ui::TabBarController> messagingTabBar();
    // Makes the messaging-only tab bar the window's root.
    virtual void showMessagingTabBar();
    // An incoming call, pushed on the tab bar's selected stack.
    virtual void answerCall(const std::string& caller, std::uint64_t callId, CallKind kind);
    // An incoming whiteboard session, presented over the tab bar in place of what it presents.
    virtual void answerWhiteboard(const std::optional<std::string>& sessionId, const std::string& caller,
                                  int services, const std::string& info);
    // A call or a whiteboard is in front, so a new one is answered busy.
    virtual bool isInCall();
};

// The installed routes (the ones that do nothing until some are installed).
MessagingRoutes& messagingRoutes();

}  // namespace parlivo
