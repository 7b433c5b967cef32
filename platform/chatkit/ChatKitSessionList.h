#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/chatkit/ChatKit.h"
#include "platform/im/ImConversationObserver.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImTeamObserver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ImClient;

// The kit's list of the signed-in account's recent conversations, newest first. It follows the
// conversation service (sessions added, changed, removed, messages cleared), the team service
// (names and members) and the data provider's news of changed names. A swipe deletes a conversation from the
// list; what a tap on a row or an avatar does is the subclass's. The list is read a page at a
// time: the first when it loads, the next whenever the rows read end within a screen of those
// shown, so that opening it costs what it shows however many conversations the account keeps.
class ChatKitSessionList : public ui::ViewController,
                           public ui::TableViewEditingDataSource,
                           public ui::TableViewDelegate,
                           public ImConversationObserver,
                           public ImTeamObserver {
  public:
    // The application's own client unless a test gives another.
    explicit ChatKitSessionList(std::shared_ptr<ImClient> client = nullptr);
    ~ChatKitSessionList() override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The conversations read so far, newest first.
    const std::vector<ImRecentSession>& recentSessions() const { return recentSessions_; }
    // Also remove a deleted conversation from the server.
    bool autoRemoveRemoteSession() const { return autoRemoveRemoteSession_; }
    void setAutoRemoveRemoteSession(bool remove) { autoRemoveRemoteSession_ = remove; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // Drops the conversations of discussion groups the account has left or that were
    // dismissed, and redraws the rows;
    // the table hides while there is none.
    virtual void reload();
    // Deletes the conversation on this device, and on the service with
    // autoRemoveRemoteSession, and takes its row away.
    virtual void onDeleteRecent(const ImRecentSession& recentSession, const ui::IndexPath& indexPath);
    virtual void onSelectedRecent(const ImRecentSession& recentSession, const ui::IndexPath& indexPath);
    virtual void onSelectedAvatar(const ImRecentSession& recentSession, const ui::IndexPath& indexPath);
    // The user's or the team's display name from the data provider, else the id.
    virtual std::string nameForRecentSession(const ImRecentSession& recentSession);
    // The last message's summary; in a team, after its sender's name.
    virtual std::string contentForRecentSession(const ImRecentSession& recentSession);

    // ImConversationObserver
    void didAddRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void didUpdateRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void didRemoveRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) override;
    void messagesDeletedInSession(const ImSession& session) override;
    void allMessagesDeleted() override;

    // ImTeamObserver
    void onTeamAdded(const ImTeam& team) override;
    void onTeamUpdated(const ImTeam& team) override;
    void onTeamRemoved(const ImTeam& team) override;

    // Table
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool tableView_canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_commitEditingStyle_forRowAtIndexPath(ui::TableView& tableView,
                                                        ui::TableViewCellEditingStyle style,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<std::string> tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  protected:
    const std::shared_ptr<ImClient>& client() const { return client_; }

  private:
    // Reads the list again from its top, at least a page and as many rows as were read.
    void readRecentSessions();
    // Reads the next page when the rows read end within a screen below those shown.
    void readMoreWhenNearTheEnd();
    void putRecentSession(const ImRecentSession& recentSession);
    // Moves the conversation, or puts it, above the first row older than it.
    void placeByTime(ImRecentSession recentSession);
    // The provider's display info of the user or team, else the bare id.
    static ChatKitInfo sessionInfo(const ImSession& session);

    std::shared_ptr<ImClient> client_;
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<ImRecentSession> recentSessions_;
    // Where the pages not read yet start; none once the whole list is read.
    std::optional<std::int64_t> nextPage_;
    // Conversations a change placed in the list before their page was read.
    std::vector<ImSession> placedAhead_;
    bool autoRemoveRemoteSession_ = false;
};

}  // namespace parlivo
