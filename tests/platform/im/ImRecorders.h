/*
 * Turns observer callbacks into lines of text, so that a test can compare what a client heard, and
 * in which order, with a list of strings. Each recorder joins one observer interface with
 * CallRecorder, and its callbacks put their arguments into a line and hand it to note; two
 * callbacks of LoginRecorder keep their own record instead. Some recorders also keep the objects
 * they were given, for checks the text does not cover. Tests compare the lines literally, so their
 * wording and spacing must change together with the tests. Nothing here is locked.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MainLoop.h"
#include "platform/im/ImChatObserver.h"
#include "platform/im/ImConversationObserver.h"
#include "platform/im/ImLoginObserver.h"
#include "platform/im/ImSystemNotificationObserver.h"
#include "platform/im/ImTeamObserver.h"
#include "platform/im/ImUserObserver.h"

namespace parlivo::testing {

// Observers that write down what they hear, each call as one line, and whether it came on the
// main thread.
struct CallRecorder {
    std::vector<std::string> calls;
    // Turns false at the first call off the main thread and stays false. It is also true when
    // nothing was heard, so it means something only next to a check of the calls.
    bool allOnMainThread = true;

    void note(std::string call) {
        allOnMainThread = allOnMainThread && MainLoop::main().isMainThread();
        calls.push_back(std::move(call));
    }
};

class LoginRecorder : public ImLoginObserver, public CallRecorder {
  public:
    // Kept as numbers and apart from calls: onLogin adds no line and does not touch
    // allOnMainThread.
    std::vector<int> steps;
    int clientsChanges = 0;  // onMultiLoginClientsChanged heard

    void onLogin(int step) override { steps.push_back(step); }
    void onMultiLoginClientsChanged() override {
        // This callback is counted and not noted, so it has to do the thread check that note would
        // have done.
        allOnMainThread = allOnMainThread && MainLoop::main().isMainThread();
        ++clientsChanges;
    }
    void onKick(int code, int clientType) override {
        note("kick " + std::to_string(code) + " " + std::to_string(clientType));
    }
    void onAutoLoginFailed(const ImError& error) override {
        note("autoLoginFailed " + std::to_string(error.code));
    }
};

class ConversationRecorder : public ImConversationObserver, public CallRecorder {
  public:
    // A session "alice" with 2 unread, out of 5 over all sessions, gives "add alice 2 total 5".
    void didAddRecentSession(const ImRecentSession& recent, std::int64_t total) override {
        note("add " + recent.session.sessionId + " " + std::to_string(recent.unreadCount) + " total " +
             std::to_string(total));
    }
    void didUpdateRecentSession(const ImRecentSession& recent, std::int64_t total) override {
        note("update " + recent.session.sessionId + " " + std::to_string(recent.unreadCount) + " total " +
             std::to_string(total));
    }
    void didRemoveRecentSession(const ImRecentSession& recent, std::int64_t total) override {
        // Unlike the lines for add and update, this one leaves out the session's own unread count.
        note("remove " + recent.session.sessionId + " total " + std::to_string(total));
    }
    void messagesDeletedInSession(const ImSession& session) override {
        note("deleted in " + session.sessionId);
    }
    void allMessagesDeleted() override { note("all deleted"); }
};

class SystemNotificationRecorder : public ImSystemNotificationObserver, public CallRecorder {
  public:
    // The whole notifications, in the order of their lines; the line itself shows just the
    // content.
    std::vector<ImCustomSystemNotification> custom;

    void onReceiveSystemNotification(const ImSystemNotification& notification) override {
        note("system " + std::to_string(notification.type) + " from " + notification.sourceID);
    }

    void onSystemNotificationCountChanged(std::int64_t unreadCount) override {
        note("count " + std::to_string(unreadCount));
    }
    void onReceiveCustomSystemNotification(const ImCustomSystemNotification& notification) override {
        note("custom " + notification.content);
        custom.push_back(notification);
    }
};

class ChatRecorder : public ImChatObserver, public CallRecorder {
  public:
    std::vector<std::shared_ptr<ImMessage>> received;

    void willSendMessage(const std::shared_ptr<ImMessage>& message) override {
        note("will send " + std::to_string(message->messageType()));
    }
    void sendMessage_didCompleteWithError(const std::shared_ptr<ImMessage>& message,
                                          const std::optional<ImError>& error) override {
        // For a message of type 0 this gives "sent 0 ok", or "sent 0 500" when the error has code
        // 500.
        note("sent " + std::to_string(message->messageType()) + " " +
             (error ? std::to_string(error->code) : "ok"));
    }
    void onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) override {
        // One line for each message, so three messages in one call look the same as three calls
        // with one message.
        for (const auto& message : messages) {
            note("received " + std::to_string(message->messageType()));
            received.push_back(message);
        }
    }
    void onRecvMessageReceipts(const std::vector<ImMessageReceipt>& receipts) override {
        for (const auto& receipt : receipts) {
            // In a conversation of two the session carries the peer's id, so on the sender's side
            // the line names the reader.
            note("read by " + receipt.session.sessionId + " up to " + receipt.messageId);
        }
    }
};

class TeamRecorder : public ImTeamObserver, public CallRecorder {
  public:
    void onTeamAdded(const ImTeam& team) override { note("added " + team.teamName); }
    void onTeamUpdated(const ImTeam& team) override {
        note("updated " + team.teamName + " " + std::to_string(team.memberNumber) + " owner " + team.owner);
    }
    void onTeamRemoved(const ImTeam& team) override { note("removed " + team.teamName); }
};

// Hears the member changes too.
class TeamMemberRecorder : public TeamRecorder {
  public:
    void onTeamMemberChanged(const ImTeam& team) override { note("members of " + team.teamName); }
};

class UserRecorder : public ImUserObserver, public CallRecorder {
  public:
    void onUserInfoChanged(const ImUser& user) override {
        // The dash stands for a user without userInfo; an empty nickname gives a line that ends in
        // a space.
        note("info " + user.userId + " " + (user.userInfo ? user.userInfo->nickName : "-"));
    }
    void onFriendChanged(const ImUser& user) override { note("friend " + user.userId + "/" + user.alias); }
    void onBlackListChanged() override { note("black list"); }
};

}  // namespace parlivo::testing
