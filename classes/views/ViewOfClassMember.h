/*
 * Declares a class member list, the delegate it reports to and the values of its sort order. The
 * owner sets itself as delegate, then feeds the view members, total and order, and answers the
 * requests that come back. Subclasses can replace drawContentView to build fewer parts, and
 * several members may therefore stay null.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/widgets/PullDownRefresh.h"
#include "platform/widgets/PullUpLoadMore.h"
#include "records/ModelClassMember.h"

namespace parlivo {

// The order of a class's member list, sent as "orderBy".
enum MemberOrder : std::uint32_t {
    // The enum is unscoped with a fixed 32-bit type, so its values convert to orderBy without a
    // cast. Renumbering them would change what is sent.
    MemberOrderByName = 1,
    MemberOrderByStudentNo = 2,
};

// What the member list reports to its owner; `changeOrderOfShow` is optional.
class ViewOfClassMemberDelegate {
  public:
    virtual ~ViewOfClassMemberDelegate() = default;
    virtual void loadMoreData() = 0;
    virtual void pullRefreshData() = 0;
    // The member is the one handed over by the tapped cell, not a row index, so the request still
    // names the right user if the list was reloaded meanwhile.
    virtual void chatWithMember(const std::shared_ptr<ModelClassMember>& member) = 0;
    virtual void addFriendOfTheMember(const std::shared_ptr<ModelClassMember>& member) = 0;
    // Does nothing by default, so an owner whose list has no order switch need not implement it.
    virtual void changeOrderOfShow() {}
};

// A class's members, pulled down to refresh and up for more, under a header with the member
// count and, when asked, the switch of the order. While there are none a picture says so.
class ViewOfClassMember : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    using View::View;
    std::string kindName() const override { return "ViewOfClassMember"; }

    static std::shared_ptr<ViewOfClassMember> initWithFrame(const ui::Rect& frame);

    // Held weakly: the owner must be kept alive elsewhere, and once it is gone requests are
    // dropped silently.
    void setDelegate(std::weak_ptr<ViewOfClassMemberDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& tableV_Member() const { return tableV_Member_; }
    const std::shared_ptr<PullDownRefresh>& refreshControl() const { return refreshControl_; }
    const std::shared_ptr<PullUpLoadMore>& loadMoreControl() const { return loadMoreControl_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::vector<std::shared_ptr<ModelClassMember>>& dataSources() const { return dataSources_; }
    bool isHasChooseOrder() const { return isHasChooseOrder_; }

    // Takes the full list to show, not just a new page. The vector is copied, but the member
    // objects stay shared with the caller.
    void reloadMemberData(const std::vector<std::shared_ptr<ModelClassMember>>& members);
    void setDataTotal(int total);
    void setOrderBy(std::uint32_t orderBy);
    // Call before setDataTotal and setOrderBy, since it replaces the labels they write to.
    void setIsHasChooseOrder(bool hasChooseOrder);
    void pullRefreshData();
    void loadMoreClassData();
    void changeTheOrderAction();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;

  protected:
    void setUp() override;
    // The empty-list picture, the list, then the order switch; a search list builds less.
    virtual void drawContentView();
    void drawBgOfMemberView();
    // An override of drawContentView must call this, because reloadMemberData and
    // setIsHasChooseOrder use the table unchecked.
    void drawMemberView();
    std::shared_ptr<ui::View> tableHeaderView();

  private:
    std::weak_ptr<ViewOfClassMemberDelegate> delegate_;
    // False until drawContentView turns it on. An override that never calls setIsHasChooseOrder
    // gets no table header at all, with neither count nor switch.
    bool isHasChooseOrder_ = false;
    int dataTotal_ = 0;
    std::uint32_t orderBy_ = MemberOrderByName;
    std::shared_ptr<ui::TableView> tableV_Member_;
    std::shared_ptr<PullDownRefresh> refreshControl_;
    std::shared_ptr<PullUpLoadMore> loadMoreControl_;
    // Null when drawContentView is overridden without drawBgOfMemberView.
    std::shared_ptr<ui::View> bgView_;
    std::vector<std::shared_ptr<ModelClassMember>> dataSources_;
    // Both labels belong to the current header and are null before the first one is built;
    // lal_orderType_ is also null while the switch is off.
    std::shared_ptr<ui::Label> lal_memberNum_;
    std::shared_ptr<ui::Label> lal_orderType_;
};

}  // namespace parlivo
