#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "classes/ClassTabRootController.h"
#include "classes/views/ViewOfClassMember.h"
#include "foundation/PagedList.h"
#include "foundation/popups/PopOfSelectBookDownloadView.h"
#include "foundation/popups/PopViewDelegate.h"
#include "records/ModelClassMember.h"

namespace parlivo {

// The class's members, ten a page, by name or by student number: the root of the class tab
// bar's second tab, reloading from page 1 each time it shows. Its "nav_back" button closes the
// class tab bar. Anyone searches the members; a teacher also adds and removes members, chats
// with a member and asks a member for friendship.
class ClassOfMemberController : public ClassTabRootController,
                                public PopViewDelegate,
                                public ViewOfClassMemberDelegate {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initNavigationBarButton();
    void setUpViews();
    // Asks for that page of members in the order in force; the paging says which page and
    // whether it refreshes or loads more.
    void loadClassData(std::int32_t page);

    void pullRefreshData() override;
    void loadMoreData() override;
    void chatWithMember(const std::shared_ptr<ModelClassMember>& member) override;
    void addFriendOfTheMember(const std::shared_ptr<ModelClassMember>& member) override;

    // Opens the add and edit menu, or the order menu.
    void addMemberAction();
    void changeOrderOfShow() override;
    // Builds a new menu pop-up for `typeOfPop`, keeps it and answers it.
    std::shared_ptr<PopOfSelectBookDownloadView> popOfAddMemberSelectView();
    void popDidSlected(std::int32_t index) override;

    void gotoAddMember();
    void gotoEditMember();
    void searchAction();

    const std::shared_ptr<ViewOfClassMember>& view_member() const { return view_member_; }
    const std::vector<std::shared_ptr<ModelClassMember>>& array_Member() const {
        return array_Member_.rows();
    }
    std::int32_t page() const { return array_Member_.page(); }
    std::int32_t total() const { return total_; }
    std::uint32_t orderOfBy() const { return orderOfBy_; }
    std::uint32_t typeOfPop() const { return typeOfPop_; }
    const std::shared_ptr<PopOfSelectBookDownloadView>& lastPopOfAddMemberSelectView() const {
        return popOfAddMemberSelectView_;
    }

  private:
    using Members = PagedList<std::shared_ptr<ModelClassMember>>;

    std::shared_ptr<ViewOfClassMember> view_member_;
    std::shared_ptr<PopOfSelectBookDownloadView> popOfAddMemberSelectView_;
    Members array_Member_;
    std::int32_t total_ = 0;
    std::uint32_t orderOfBy_ = MemberOrderByName;
    std::uint32_t typeOfPop_ = 0;
};

}  // namespace parlivo
