#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messaging/teams/cards/ZYNTeamCardViewController.h"
#include "platform/chatkit/ChatKitContactPicker.h"
#include "platform/chatkit/ChatKitMemberGroupView.h"
#include "platform/chatkit/teamcard/ChatKitTeamCardMember.h"
#include "platform/chatkit/teamcard/ChatKitTeamSwitchCell.h"
#include "platform/im/ImError.h"
#include "platform/im/ImTeamObserver.h"

namespace parlivo {

// The card of a discussion group (team type 0): a grid of its members with an add cell (and a
// remove cell for the owner), its name, its alerts and leaving it.
class ZYNNormalTeamCardViewController : public ZYNTeamCardViewController,
                                        public ImTeamObserver,
                                        public ChatKitMemberGroupViewDelegate,
                                        public ChatKitContactPickerDelegate,
                                        public ChatKitTeamSwitchDelegate {
  public:
    // The grid operation under way.
    enum Opera { OperaNone = 0, OperaInvite = 1, OperaRemove = 2 };

    explicit ZYNNormalTeamCardViewController(ImTeam team) : ZYNTeamCardViewController(std::move(team)) {}
    ~ZYNNormalTeamCardViewController() override;
    // Registered as the team service's observer from here to its end.
    static std::shared_ptr<ZYNNormalTeamCardViewController> initWithTeam(ImTeam team);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<ChatKitMemberGroupView>& headerView() const { return headerView_; }
    int currentOpera() const { return currentOpera_; }
    // The grid's member ids, in order.
    std::vector<std::string> headerUserIds() const;

    // The grid's data grows by these members, wrapped as grid items.
    void addHeaderDatas(const std::vector<ImTeamMember>& members);
    void addMembers(const std::vector<ChatKitTeamCardMember>& members);
    // The record of the last member fetch for this user, if any.
    std::optional<ImTeamMember> teamInfo(const std::string& userId) const;
    // Hands the group to `userId`, leaving it too when `isLeave`; no control of the card offers it.
    void transferOwner_isLeave(const std::string& userId, bool isLeave);

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override {
        return ZYNTeamCardViewController::tableView_numberOfRowsInSection(tableView, section);
    }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void didSelectOperator(ChatKitMemberGroupOperator op) override;
    void didSelectRemoveButton(const std::string& memberId) override;
    void didFinishSelect(const std::vector<std::string>& ids) override;
    void didCancelSelect() override;
    void onStateChanged(bool on) override;
    void onTeamUpdated(const ImTeam& team) override;

  protected:
    void runAction(const std::string& action) override;

  private:
    using MembersCallback = std::function<void(const std::optional<ImError>& error,
                                               const std::vector<ChatKitTeamCardMember>& items)>;

    void requestData(MembersCallback callback, std::optional<std::string> failureToast = std::nullopt);
    void refreshWithMembers(const std::vector<ChatKitTeamCardMember>& members);
    void refreshTitle();
    void setupTableHeader(double width);
    void refreshTableBody();
    Sections buildBodyData() const;
    void removeMembers(const std::vector<std::string>& memberIds);
    void inviteUsers(const std::vector<std::string>& ids);

    void updateTeamInfoName();
    void quitTeam();

    std::optional<ImTeamMember> myTeamInfo_;
    std::vector<ImTeamMember> teamMembers_;
    std::vector<ChatKitTeamCardMember> headerData_;
    std::shared_ptr<ChatKitMemberGroupView> headerView_;
    int currentOpera_ = OperaNone;
};

}  // namespace parlivo
