#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/im/ImChatroom.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ImChatroomService;
class PullUpLoadMore;
struct Notification;

// The member page of a live room: the room's members in pages of 100, creator and managers
// first. Each row also holds four manager actions (black list, mute, manager role, kick), but
// no row may be edited, so no swipe offers them.
class KOVAChatroomMemberListViewController : public WithScreenRequests<ui::ViewController>,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
  public:
    using MembersHandler = std::function<void(const std::optional<ImError>& error,
                                              const std::vector<ImChatroomMember>& members)>;

    static constexpr const char* cellReuseIdentifier = "cell";

    explicit KOVAChatroomMemberListViewController(ImChatroom chatroom) : chatrooom_(std::move(chatroom)) {}
    ~KOVAChatroomMemberListViewController() override;
    static std::shared_ptr<KOVAChatroomMemberListViewController> initWithChatroom(
        const ImChatroom& chatroom) {
        return std::make_shared<KOVAChatroomMemberListViewController>(chatroom);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Replaces the rows by the first page.
    void prepareData();
    // Appends the page after the last row.
    void loadMoreData();
    // One page after `lastMember`: the fixed members, filled up with the guests when they run
    // short; after a guest, guests only.
    void requestTeamMembers_handler(const std::optional<ImChatroomMember>& lastMember,
                                    MembersHandler handler);
    // Creator, managers, then types 0, -1 and -2; any other type before them all.
    void sortMember();
    void memberInfoDidUpdate(const Notification& notification);

    // The manager actions on a row's member; each completes on that member wherever its row
    // has gone meanwhile, and on nothing once it has left the list.
    void updateBlackListAtIndexPath_isBlack(const ui::IndexPath& indexPath, bool isBlack);
    void updateMuteListAtIndexPath_isMute(const ui::IndexPath& indexPath, bool isMute);
    void appointManagerAtIndexPath_isManager(const ui::IndexPath& indexPath, bool isManager);
    void kickMemberAtIndexPath(const ui::IndexPath& indexPath);

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool tableView_canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::vector<std::shared_ptr<ui::TableViewRowAction>> tableView_editActionsForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const ImChatroom& chatrooom() const { return chatrooom_; }
    std::int64_t limit() const { return limit_; }
    const std::vector<ImChatroomMember>& members() const { return members_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // Null while the first page held fewer than `limit` members.
    const std::shared_ptr<PullUpLoadMore>& loadMoreControl() const { return loadMoreControl_; }

  private:
    // The account of the row's member, none for a row past the end.
    std::optional<std::string> accountAt(const ui::IndexPath& indexPath) const;
    // Sends the change of the row's member and, once it went through, applies `change` to that
    // member (found again by account) and reloads its row with `animation`.
    void changeMember(void (ImChatroomService::*operation)(const ImChatroomMemberUpdate&, ImCompletion),
                      const ui::IndexPath& indexPath, bool enable,
                      std::function<void(ImChatroomMember&)> change, ui::TableViewRowAnimation animation);
    // The row of the account's member now, none once it has left the list.
    std::optional<std::size_t> rowOf(const std::string& account) const;

    ImChatroom chatrooom_;
    std::int64_t limit_ = 100;
    std::vector<ImChatroomMember> members_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<PullUpLoadMore> loadMoreControl_;
};

}  // namespace parlivo
