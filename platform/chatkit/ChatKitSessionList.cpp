/*
 * Keeps a table of recent conversations in step with the conversation and team services, reading
 * it page by page. recentSessions_ backs the row count, the cells and the taps, so a change to it
 * has to be followed by reload or by deleting the matching row. Changes from the service go
 * through putRecentSession and placeByTime, while scrolling goes through readMoreWhenNearTheEnd;
 * both end in reload, which filters the list before it redraws. nextPage_ and placedAhead_
 * reconcile the two paths when a conversation changes before its page has been read.
 */
#include "platform/chatkit/ChatKitSessionList.h"

#include <algorithm>
#include <iterator>

#include "platform/chatkit/ChatKitSessionListCell.h"
#include "platform/chatkit/ChatKitUtil.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"

namespace parlivo {

namespace {

constexpr const char* kSessionListCellIdentifier = "ChatKitSessionListCell";
// Rows read at a time: a few screens' worth, so a first screen reads little more than it shows
// and scrolling reads seldom.
constexpr int kSessionListPage = 50;

// Pages are read without messages, so a row may have no lastMessage yet; the time stored with the
// conversation then stands in. The order of the rows and the time they show both come from here.
double sessionListTime(const ImRecentSession& recentSession) {
    return recentSession.lastMessage ? recentSession.lastMessage->timestamp : recentSession.lastMessageTime;
}

}  // namespace

ChatKitSessionList::ChatKitSessionList(std::shared_ptr<ImClient> client)
    : client_(client ? std::move(client) : ImClient::instance()) {}

// Observers are removed by plain pointer, because in a destructor the last shared owner is already
// gone and no new shared pointer to this object can be made.
ChatKitSessionList::~ChatKitSessionList() {
    client_->conversationService()->removeObserver(this);
    client_->teamService()->removeObserver(this);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ChatKitSessionList::viewDidLoad() {
    ViewController::viewDidLoad();
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->registerClass_forCellReuseIdentifier<ChatKitSessionListCell>(kSessionListCellIdentifier);
    tableView_->setDataSource(sharedAs<ChatKitSessionList>());
    tableView_->setDelegate(sharedAs<ChatKitSessionList>());
    view()->addSubview(tableView_);

    client_->conversationService()->addObserver(sharedAs<ChatKitSessionList>());
    client_->teamService()->addObserver(sharedAs<ChatKitSessionList>());
    NotificationCenter::defaultCenter().addObserver(weak_from_this(), kChatKitUserInfoUpdatedNotice, nullptr,
                                                    [this](const Notification&) { reload(); });
    readRecentSessions();
    reload();
}

void ChatKitSessionList::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    // Only a table that starts at the top follows the view's size. One that has been moved down,
    // for example to make room for something above it, keeps the frame it was given.
    if (tableView_ != nullptr && tableView_->frame().origin.y == 0) {
        tableView_->setFrame(view()->bounds());
    }
}

// Filtering comes before the redraw, so the row numbers the table uses afterwards match the
// filtered list. Conversations that are not teams are always kept.
void ChatKitSessionList::reload() {
    const auto teams = client_->teamService();
    std::erase_if(recentSessions_, [&](const ImRecentSession& each) {
        if (each.session.sessionType != ImSessionType::Team) {
            return false;
        }
        // A dismissed team is gone from the service: it reads as a discussion group the
        // account is no longer in.
        const auto team = teams->teamById(each.session.sessionId);
        const int type = team ? team->type : ImTeamTypeNormal;
        // Only teams of the normal type are dropped when the account is not a member; a team of
        // another type stays listed as long as the service still knows it.
        return type == ImTeamTypeNormal && !teams->isMyTeam(each.session.sessionId);
    });
    tableView_->reloadData();
    tableView_->setHidden(recentSessions_.empty());
}

void ChatKitSessionList::onDeleteRecent(const ImRecentSession& recentSession,
                                        const ui::IndexPath& indexPath) {
    // Copied first: the argument may refer to an element of recentSessions_, and the erase below
    // would leave it naming another row or none.
    const auto session = recentSession.session;
    // The list shrinks before the table is told, so that the row count it asks for agrees with the
    // deletion.
    recentSessions_.erase(recentSessions_.begin() + indexPath.row);
    tableView_->deleteRowsAtIndexPaths_withRowAnimation({indexPath}, ui::TableViewRowAnimation::Automatic);
    // A deletion shortens the content without any scrolling, so the end of the rows read may have
    // come within a screen.
    readMoreWhenNearTheEnd();
    // The service's own removal call finds the session gone from the list and changes nothing.
    client_->conversationService()->deleteRecentSession(session);
    if (autoRemoveRemoteSession_) {
        client_->conversationService()->deleteRemoteSessions({session}, nullptr);
    }
}

void ChatKitSessionList::onSelectedRecent(const ImRecentSession& recentSession,
                                          const ui::IndexPath& indexPath) {
    (void)recentSession;
    (void)indexPath;
}

void ChatKitSessionList::onSelectedAvatar(const ImRecentSession& recentSession,
                                          const ui::IndexPath& indexPath) {
    (void)recentSession;
    (void)indexPath;
}

std::string ChatKitSessionList::nameForRecentSession(const ImRecentSession& recentSession) {
    const auto info = sessionInfo(recentSession.session);
    return !info.showName.empty() ? info.showName : recentSession.session.sessionId;
}

// Without a last message the text is empty. In a team an ordinary message reads like "Ann :
// hello", with the sender's id where no name is known; tips and notifications stand without a
// sender, as do messages outside teams.
std::string ChatKitSessionList::contentForRecentSession(const ImRecentSession& recentSession) {
    const auto& message = recentSession.lastMessage;
    if (!message) {
        return {};
    }
    const auto summary = ChatKitUtil::messageSummary(*message);
    const int type = message->messageType();
    if (recentSession.session.sessionType != ImSessionType::Team || type == kImMessageTypeTip ||
        type == kImMessageTypeNotification) {
        return summary;
    }
    const auto sender = ChatKit::shared().infoByUser(message->from, recentSession.session);
    return (sender && !sender->showName.empty() ? sender->showName : message->from) + " : " + summary;
}

void ChatKitSessionList::didAddRecentSession(const ImRecentSession& recentSession,
                                             std::int64_t totalUnreadCount) {
    (void)totalUnreadCount;
    putRecentSession(recentSession);
}

void ChatKitSessionList::didUpdateRecentSession(const ImRecentSession& recentSession,
                                                std::int64_t totalUnreadCount) {
    (void)totalUnreadCount;
    putRecentSession(recentSession);
}

void ChatKitSessionList::didRemoveRecentSession(const ImRecentSession& recentSession,
                                                std::int64_t totalUnreadCount) {
    (void)totalUnreadCount;
    // Finds nothing when onDeleteRecent has already taken the row out. The conversation may remain
    // in placedAhead_, which does no harm: readMoreWhenNearTheEnd skips those that have no row.
    std::erase_if(recentSessions_,
                  [&](const ImRecentSession& each) { return each.session == recentSession.session; });
    reload();
}

void ChatKitSessionList::messagesDeletedInSession(const ImSession& session) {
    (void)session;
    // Read afresh because the rows may still hold deleted messages, along with texts and times
    // taken from them.
    readRecentSessions();
    reload();
}

void ChatKitSessionList::allMessagesDeleted() {
    readRecentSessions();
    reload();
}

void ChatKitSessionList::onTeamAdded(const ImTeam& team) {
    (void)team;
    reload();
}

void ChatKitSessionList::onTeamUpdated(const ImTeam& team) {
    (void)team;
    // The redraw asks for each visible row's name again, which is how a renamed team shows up.
    reload();
}

void ChatKitSessionList::onTeamRemoved(const ImTeam& team) {
    (void)team;
    reload();
}

int ChatKitSessionList::tableView_numberOfRowsInSection(ui::TableView& tableView, int section) {
    (void)tableView;
    (void)section;
    return static_cast<int>(recentSessions_.size());
}

std::shared_ptr<ui::TableViewCell> ChatKitSessionList::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto cell = std::static_pointer_cast<ChatKitSessionListCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kSessionListCellIdentifier, indexPath));
    // Held by reference, so that the message read next stays with the listed conversation and its
    // text and time can be taken from it.
    auto& recent = recentSessions_.at(static_cast<std::size_t>(indexPath.row));
    // Read for the rows that show only: the list itself is read without its messages.
    client_->conversationService()->readLastMessage(recent);
    cell->refresh(nameForRecentSession(recent), contentForRecentSession(recent),
                  ChatKitUtil::showTime(sessionListTime(recent)), recent.unreadCount,
                  sessionInfo(recent.session));
    // Set on each use because cells are reused. The row is looked up at the time of the tap, since
    // it may have moved after the cell was filled; a cell that no longer has a row does nothing.
    // The weak pointer keeps the cell from holding the list alive.
    cell->setOnTapAvatar(
        [weakSelf = std::weak_ptr(sharedAs<ChatKitSessionList>())](ChatKitSessionListCell& tapped) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (const auto at = self->tableView_->indexPathForCell(tapped)) {
                self->onSelectedAvatar(self->recentSessions_.at(static_cast<std::size_t>(at->row)), *at);
            }
        });
    return cell;
}

bool ChatKitSessionList::tableView_canEditRowAtIndexPath(ui::TableView& tableView,
                                                         const ui::IndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
    return true;
}

void ChatKitSessionList::tableView_commitEditingStyle_forRowAtIndexPath(ui::TableView& tableView,
                                                                        ui::TableViewCellEditingStyle style,
                                                                        const ui::IndexPath& indexPath) {
    (void)tableView;
    // A row number past the end is ignored, in case the list became shorter before the deletion
    // was confirmed.
    if (style != ui::TableViewCellEditingStyle::Delete ||
        indexPath.row >= static_cast<int>(recentSessions_.size())) {
        return;
    }
    // A copy, because onDeleteRecent erases this very element while still using its argument.
    const auto recent = recentSessions_[static_cast<std::size_t>(indexPath.row)];
    onDeleteRecent(recent, indexPath);
}

std::optional<double> ChatKitSessionList::tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
    return ChatKitSessionListCell::kRowHeight;
}

std::optional<std::string> ChatKitSessionList::tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
    return "删除";
}

void ChatKitSessionList::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) {
    (void)tableView;
    // A copy here too, so that a subclass may change the list while it handles the tap.
    const auto recent = recentSessions_.at(static_cast<std::size_t>(indexPath.row));
    onSelectedRecent(recent, indexPath);
}

void ChatKitSessionList::scrollViewDidScroll(ui::ScrollView& scrollView) {
    (void)scrollView;
    readMoreWhenNearTheEnd();
}

void ChatKitSessionList::readRecentSessions() {
    // As many rows as were read, so that a list scrolled far down stays where it is.
    const int rows = std::max(kSessionListPage, static_cast<int>(recentSessions_.size()));
    auto page = client_->conversationService()->recentSessionsWithoutMessages(std::nullopt, rows);
    recentSessions_ = std::move(page.sessions);
    nextPage_ = page.next;
    // Every row now comes from this one read, so none is ahead of its page any more.
    placedAhead_.clear();
}

void ChatKitSessionList::readMoreWhenNearTheEnd() {
    if (!nextPage_ || !tableView_) {
        return;
    }
    const double screen = tableView_->bounds().size.height;
    // What remains below the visible part is compared with one screen. For example, 50 rows of 70
    // make 3500; on a screen of 600, an offset of 2300 leaves 600 and reads nothing, while 2301
    // leaves 599 and reads the next page.
    if (tableView_->contentSize().height - tableView_->contentOffset().y - screen >= screen) {
        return;
    }
    auto page = client_->conversationService()->recentSessionsWithoutMessages(nextPage_, kSessionListPage);
    nextPage_ = page.next;
    std::ranges::move(page.sessions, std::back_inserter(recentSessions_));
    // A conversation placed before its page was read is listed once, where its time puts it among
    // the rows read so far.
    for (const auto& session : placedAhead_) {
        // Say times 90 and 80 were read and a conversation of time 50 was placed after them. A
        // page of 70, 60 and that same 50 gives 90, 80, 50, 70, 60, 50; placing it again removes
        // both copies and leaves 90, 80, 70, 60, 50.
        const auto placed = std::ranges::find(recentSessions_, session, &ImRecentSession::session);
        if (placed != recentSessions_.end()) {
            placeByTime(*placed);
        }
    }
    // With the last page read, no later page can bring a second copy.
    if (!nextPage_) {
        placedAhead_.clear();
    }
    reload();
}

void ChatKitSessionList::putRecentSession(const ImRecentSession& recentSession) {
    // Noted even if the conversation is already among the rows, since placing it again changes
    // nothing; once the whole list is read there is nothing to note. Each conversation is kept
    // once.
    if (nextPage_ && std::ranges::find(placedAhead_, recentSession.session) == placedAhead_.end()) {
        placedAhead_.push_back(recentSession.session);
    }
    placeByTime(recentSession);
    reload();
}

// Taken by value because callers may pass an element of recentSessions_ itself, which the erase
// would destroy. Removing the old row first also means that an update never leaves two rows for
// one conversation.
void ChatKitSessionList::placeByTime(ImRecentSession recentSession) {
    std::erase_if(recentSessions_,
                  [&](const ImRecentSession& each) { return each.session == recentSession.session; });
    const auto at = std::find_if(
        recentSessions_.begin(), recentSessions_.end(),
        [&](const ImRecentSession& each) { return sessionListTime(each) < sessionListTime(recentSession); });
    recentSessions_.insert(at, std::move(recentSession));
}

ChatKitInfo ChatKitSessionList::sessionInfo(const ImSession& session) {
    const auto info = session.sessionType == ImSessionType::Team
                          ? ChatKit::shared().infoByTeam(session.sessionId)
                          : ChatKit::shared().infoByUser(session.sessionId, session);
    // When the provider knows nothing, the id fills the first two fields and the rest stay empty,
    // so callers always have an info to show.
    return info.value_or(ChatKitInfo{session.sessionId, session.sessionId, {}, {}, {}});
}

}  // namespace parlivo
