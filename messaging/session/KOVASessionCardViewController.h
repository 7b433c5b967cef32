#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/chatkit/ChatKitContactPicker.h"
#include "platform/chatkit/ChatKitMemberGroupView.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImSession.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// "聊天信息" of a one-to-one chat: the peer in a member grid whose add cell starts a discussion
// group with the peer and further friends, and the peer's alert switch.
class KOVASessionCardViewController : public WithScreenRequests<ui::ViewController>,
                                      public ChatKitMemberGroupViewDelegate,
                                      public ChatKitContactPickerDelegate {
  public:
    explicit KOVASessionCardViewController(ImSession session) : session_(std::move(session)) {}
    static std::shared_ptr<KOVASessionCardViewController> initWithSession(const ImSession& session);

    void viewDidLoad() override;
    // Builds the rows and the grid again from the client and shows them.
    void refresh();

    void didSelectOperator(ChatKitMemberGroupOperator op) override;
    void didFinishSelect(const std::vector<std::string>& ids) override;

    const ImSession& session() const { return session_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ChatKitMemberGroupView>& headerView() const { return headerView_; }

  private:
    void buildData();
    void bulidTableHeader(double width);
    void onActionNeedNotifyValueChange(bool notify);
    void createDiscussionGroup(const std::vector<std::string>& friendIds);
    void openTeamSession(const std::string& teamId);

    ImSession session_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ChatKitTable> delegator_;
    std::vector<ChatKitTableSection> data_;
    std::shared_ptr<ChatKitMemberGroupView> headerView_;
};

}  // namespace parlivo
