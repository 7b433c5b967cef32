#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/BaseViewController.h"
#include "foundation/PagedList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "records/ModelClassMember.h"

namespace parlivo {

// A teacher removes members from the open class: the members ten a page, each row marked or
// not (the list's own multiple selection), "全选" marking all or none, "删除" removing the
// marked ones after a confirmation. Every reload of the list clears the marks. "完成" closes it.
class ClassOfEditMemberController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void finishAction();
    void setUpContentView();
    void pullRefreshData();
    void loadMoreClassData();
    // Asks for that page of members; the paging says which page.
    void loadClassData(std::int32_t page);
    void resetTotoal();
    // Marks every loaded row, or unmarks them all when all are marked.
    void allSelectAction();
    // Confirms, then removes the marked members. Ignored while a removal is being confirmed or sent.
    void deleteAction();

    const std::shared_ptr<ui::Button>& btn_allSelect() const { return btn_allSelect_; }
    const std::shared_ptr<ui::Button>& btn_delete() const { return btn_delete_; }
    const std::shared_ptr<ui::Label>& lal_membersNums() const { return lal_membersNums_; }
    const std::shared_ptr<ui::TableView>& tableV_member() const { return tableV_member_; }
    const std::vector<std::shared_ptr<ModelClassMember>>& arrayOfEditMembers() const {
        return arrayOfEditMembers_.rows();
    }
    // Shows the given members in place of the loaded ones.
    void setArrayOfEditMembers(std::vector<std::shared_ptr<ModelClassMember>> members);
    std::int32_t page() const { return arrayOfEditMembers_.page(); }
    std::int32_t total() const { return total_; }
    std::uint32_t orderOfBy() const { return orderOfBy_; }

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;

  private:
    using Members = PagedList<std::shared_ptr<ModelClassMember>>;

    void removeMembers(const std::vector<std::int64_t>& userIds);

    std::shared_ptr<ui::Button> btn_allSelect_;
    std::shared_ptr<ui::Button> btn_delete_;
    std::shared_ptr<ui::Label> lal_membersNums_;
    std::shared_ptr<ui::TableView> tableV_member_;
    Members arrayOfEditMembers_;
    std::int32_t total_ = 0;
    std::uint32_t orderOfBy_ = 1;  // by name, for every request of this screen
    bool isRemovingMembers_ = false;
};

}  // namespace parlivo
