/*
 * Searches for users outside the open class and adds the ticked ones to it. A search text is
 * stored first and then loaded through the same refresh that a pull uses; the paging calls
 * loadClassData and shows the rows it gets back. The add button collects ids from the ticked rows,
 * asks for confirmation and sends them together. One flag covers the time from the question to the
 * reply, so a second tap cannot start another addition.
 */
#include "classes/ClassOfAddMemberController.h"

#include "api/NetworkServiceClass.h"
#include "classes/ClassTabBarController.h"
#include "foundation/text/NSStringValid.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/widgets/BlockAlert.h"
#include "records/ModelListOfData.h"

namespace parlivo {

void ClassOfAddMemberController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "确定", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { certainAddAction(); }));
    setStanderBackButton();
    setUpViews();
}

void ClassOfAddMemberController::setUpViews() {
    view_addMember_ = ViewOfAddMember::initWithFrame(FormMetrics::formFrameFor(*this));
    view_addMember_->setDelegate(std::dynamic_pointer_cast<ViewOfAddMemberDelegate>(shared_from_this()));
    view()->addSubview(view_addMember_);
    // The controls belong to view_addMember_, so it must exist before the paging is attached.
    // Nothing is loaded here, as there is no search text yet.
    array_searchUser_.attachToControls(view_addMember_->tableV_User(), view_addMember_->refreshControl(),
                                       view_addMember_->loadMoreControl(),
                                       [this](std::int32_t page) { loadClassData(page); });
    array_searchUser_.setOnShown([this] { view_addMember_->reloadUserData(array_searchUser_.rows()); });
}

void ClassOfAddMemberController::searchUserData(const std::string& text) {
    // The text is stored before the refresh because loadClassData takes no text and reads it back
    // through searchText(). Later pages therefore use the same search as the first.
    current_searchText_ = text;
    pullRefreshData();
}

std::string ClassOfAddMemberController::searchText() const {
    return text::isBlank(current_searchText_) ? last_SearchText_ : current_searchText_;
}

// Returns true when the pull was refused, and the caller must then leave the paging alone. The
// paging has not started a load in that case, so the pulled control is stopped here or it would
// keep spinning.
bool ClassOfAddMemberController::refusedForBlankSearch(PullRefreshBase& pulled) {
    if (!text::isBlank(searchText())) {
        return false;
    }
    showFailedTips("搜索条件不能为空");
    pulled.endRefreshing();
    return true;
}

void ClassOfAddMemberController::pullRefreshData() {
    if (!refusedForBlankSearch(*view_addMember_->refreshControl())) {
        array_searchUser_.refresh();
    }
}

void ClassOfAddMemberController::loadMoreData() {
    if (!refusedForBlankSearch(*view_addMember_->loadMoreControl())) {
        array_searchUser_.loadMore();
    }
}

void ClassOfAddMemberController::loadClassData(std::int32_t page) {
    const std::string query = searchText();
    // Digits 0 to 9 alone are a student number; anything else is a name.
    const bool studentNo = NSStringValid::validateNumber(query);
    // The query fills either the name or the student number, and the other is left empty:
    // "2023001" goes as a number, while "张三" or "A12" goes as a name.
    requests().send(
        NetworkServiceClass::
            requestClassOfSearchAllMemberWithSchoolId_notClass_studentName_loginName_studentNo_orderBy_page_rows_success_failure,
        std::int64_t{0}, ClassTabBarController::openClassId(), studentNo ? std::string() : query,
        std::string(), studentNo ? query : std::string(), static_cast<std::int64_t>(1), page, kPageRows,
        array_searchUser_
            .reply([this](const std::shared_ptr<ModelListOfData>& list) {
                // An answer without a list ends the page with no rows and leaves the last total as
                // it was.
                if (!list) {
                    return Users::Page{{}, total_};
                }
                total_ = list->total;
                return Users::Page{list->recordsOf<ModelMember>(), list->total};
            })
            .quietRefusal());
}

void ClassOfAddMemberController::certainAddAction() {
    if (isAddingMembers_) {
        return;
    }
    const auto& users = array_searchUser_.rows();
    std::vector<std::int64_t> userIds;
    for (const auto& indexPath : view_addMember_->tableV_User()->indexPathsForSelectedRows()) {
        // A selected row is used only if it still has a user: with 10 users loaded, a selected row
        // 10 is skipped instead of reading past the end.
        if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < users.size()) {
            userIds.push_back(users[static_cast<std::size_t>(indexPath.row)]->userId());
        }
    }
    if (userIds.empty()) {
        showFailedTips("请选择您要加入的学员！");
        return;
    }
    // Set only after the empty selection has been turned away, so that early return leaves the
    // button working. From here, cancelling or a failed request must clear it, or later taps would
    // be ignored.
    isAddingMembers_ = true;
    BlockAlert::showWithTitle(
        "", "确定要添加吗？", std::string("取消"), {"确定"},
        weakCallback(weak_from_this(), [this, userIds](ui::AlertView&, int buttonIndex) {
            // Index 0 is the cancel button; the confirm button falls through to the request.
            if (buttonIndex == 0) {
                isAddingMembers_ = false;
                return;
            }
            addUsers(userIds);
        }));
}

void ClassOfAddMemberController::addUsers(const std::vector<std::int64_t>& userIds) {
    requests().send(NetworkServiceClass::requestClassOfbatchJoinWithClassId_addUserIds_success_failure,
                    ClassTabBarController::openClassId(), userIds,
                    whenAccepted([this] {
                        // On the window: the tip stays while this screen goes.
                        showSuccessTipsToWindow("添加成员成功");
                        backAction();
                    }).onFailure([this] {
                          isAddingMembers_ = false;
                      }).orTip(localizedString("服务器未知错误，添加成员失败")));
}

}  // namespace parlivo
