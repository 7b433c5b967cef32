#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/views/ViewOfAddMember.h"
#include "foundation/BaseViewController.h"
#include "foundation/PagedList.h"
#include "records/ModelMember.h"

namespace parlivo {

// A teacher searches the school's users who are not in the open class, by name or, for a text
// of digits, by student number, ten a page; ticks any of them and adds them all with one
// request, then returns to the members. Pulling the list repeats the last search; before any
// search it is refused with a tip and sends nothing.
class ClassOfAddMemberController : public BaseViewController, public ViewOfAddMemberDelegate {
  public:
    static constexpr std::int32_t kPageRows = 10;

    void viewDidLoad() override;
    void setUpViews();

    void searchUserData(const std::string& text) override;
    void pullRefreshData() override;
    void loadMoreData() override;
    // Asks for that page of users for the search text; the paging says which page.
    void loadClassData(std::int32_t page);
    // Confirms, then adds the ticked users to the open class. Ignored while an addition is
    // being confirmed or sent.
    void certainAddAction();

    const std::shared_ptr<ViewOfAddMember>& view_addMember() const { return view_addMember_; }
    const std::vector<std::shared_ptr<ModelMember>>& array_searchUser() const {
        return array_searchUser_.rows();
    }
    std::int32_t page() const { return array_searchUser_.page(); }
    std::int32_t total() const { return total_; }
    const std::string& current_searchText() const { return current_searchText_; }

  private:
    using Users = PagedList<std::shared_ptr<ModelMember>>;

    // The text to search with: the last one handed over, else the fallback; blank when none.
    std::string searchText() const;
    // Refuses a pull while there is nothing to search for: the tip, and the pulled control
    // stops spinning; the page stays.
    bool refusedForBlankSearch(PullRefreshBase& pulled);
    void addUsers(const std::vector<std::int64_t>& userIds);

    std::shared_ptr<ViewOfAddMember> view_addMember_;
    Users array_searchUser_;
    std::int32_t total_ = 0;
    std::string current_searchText_;
    std::string last_SearchText_;
    bool isAddingMembers_ = false;
};

}  // namespace parlivo
