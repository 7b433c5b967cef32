#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BaseView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/PullDownRefresh.h"
#include "platform/widgets/PullUpLoadMore.h"
#include "records/ModelMember.h"

namespace parlivo {

// What the member-adding view asks of its owner.
class ViewOfAddMemberDelegate {
  public:
    virtual ~ViewOfAddMemberDelegate() = default;
    virtual void searchUserData(const std::string& text) = 0;
    virtual void pullRefreshData() = 0;
    virtual void loadMoreData() = 0;
};

// A teacher picks school users to add to a class: a search field, the users found (several
// may be ticked), a strip with the avatars of the picked users and a view saying that nothing
// was found. The picks are kept by user: a reload (a new page, a new search) ticks again the
// picked users it still lists and drops the others, so the strip, the ticks and the list's
// selected rows always name the same users.
class ViewOfAddMember : public BaseView,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public ui::TextFieldDelegate {
  public:
    using BaseView::BaseView;
    std::string kindName() const override { return "ViewOfAddMember"; }

    static std::shared_ptr<ViewOfAddMember> initWithFrame(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ViewOfAddMemberDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isInit() const { return isInit_; }
    const std::shared_ptr<ui::TableView>& tableV_User() const { return tableV_User_; }
    const std::shared_ptr<PullDownRefresh>& refreshControl() const { return refreshControl_; }
    const std::shared_ptr<PullUpLoadMore>& loadMoreControl() const { return loadMoreControl_; }
    const std::vector<std::shared_ptr<ModelMember>>& dataSources() const { return dataSources_; }
    const std::shared_ptr<ui::TextField>& txtF_search();
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::ScrollView>& scorllerview() const { return scorllerview_; }
    const std::shared_ptr<ui::View>& searchBgView() const { return searchBgView_; }
    // The picked users, in the order they were picked.
    const std::vector<std::int32_t>& pickedUserIds() const { return pickedUserIds_; }

    void reloadUserData(const std::vector<std::shared_ptr<ModelMember>>& users);
    void certailSearchAction();
    void pullRefreshData();
    void loadMoreClassData();
    // Puts the avatar of the user of `row` in the strip's next slot.
    void addMemberToScoller(int row);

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
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_didDeselectRowAtIndexPath(ui::TableView& tableView,
                                             const ui::IndexPath& indexPath) override;

    bool textFieldShouldReturn(ui::TextField& textField) override;
    bool textField_shouldChangeCharactersInRange_replacementString(ui::TextField& textField, ui::Range range,
                                                                   const std::string& replacement) override;
    void touchesBegan_withEvent(const ui::Touch& touch) override;

  protected:
    void setUp() override;

  private:
    void drawContentView();
    void drawBgView();
    // Shows the strip and moves the list under it while there are picks; the avatars follow
    // the picks in order.
    void rebuildStrip();
    void showStrip(bool shown);
    double slot() const;

    bool isInit_ = true;
    std::weak_ptr<ViewOfAddMemberDelegate> delegate_;
    std::shared_ptr<ui::TableView> tableV_User_;
    std::shared_ptr<PullDownRefresh> refreshControl_;
    std::shared_ptr<PullUpLoadMore> loadMoreControl_;
    std::vector<std::shared_ptr<ModelMember>> dataSources_;
    std::shared_ptr<ui::TextField> txtF_search_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::ScrollView> scorllerview_;
    std::shared_ptr<ui::View> searchBgView_;
    std::vector<std::int32_t> pickedUserIds_;
};

}  // namespace parlivo
