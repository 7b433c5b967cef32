/*
 * Searches the open class's members by name or student number, using a field placed on the
 * navigation bar. The search button and the return key both go through searchMemberAction, which
 * rejects blank input and then refreshes the paged list. A refresh copies the typed text into
 * query_, and every page request reads that copy, not the field. Replies update the total and the
 * rows, which the shown callback passes to the view. The field is put on the bar and taken off
 * again as the screen appears and disappears.
 */
#include "classes/ClassOfSearchMemberController.h"

#include "api/NetworkServiceClass.h"
#include "classes/ClassMemberContact.h"
#include "classes/ClassTabBarController.h"
#include "classes/views/NavigationSearchField.h"
#include "foundation/text/NSStringValid.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "records/ModelListOfData.h"

namespace parlivo {

void ClassOfSearchMemberController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "搜索", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { searchMemberAction(); }));
    setStanderBackButton();
    setUpViews();
}

void ClassOfSearchMemberController::setUpViews() {
    view_searchMember_ = ViewOfSearchMember::initWithFrame(FormMetrics::formFrameFor(*this));
    view_searchMember_->setDelegate(std::dynamic_pointer_cast<ViewOfClassMemberDelegate>(shared_from_this()));
    view()->addSubview(view_searchMember_);
    // Nothing has been searched yet, so the count starts at 0. This screen sends no request until
    // the user searches or pulls to refresh.
    view_searchMember_->setDataTotal(0);
    // Ties the view's table and controls to the paging, which then asks loadClassData for pages by
    // number.
    array_searchMember_.attachToControls(
        view_searchMember_->tableV_Member(), view_searchMember_->refreshControl(),
        view_searchMember_->loadMoreControl(), [this](std::int32_t page) { loadClassData(page); });
    array_searchMember_.setOnShown([this] {
        view_searchMember_->reloadMemberData(array_searchMember_.rows());
        // Reads total_ as the reply handler in loadClassData last left it.
        view_searchMember_->setDataTotal(total_);
    });
}

void ClassOfSearchMemberController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The field has to be put back on every appearance, because viewWillDisappear takes it off.
    resetNavigational();
}

void ClassOfSearchMemberController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The navigation bar is shared with the other screens of the stack, so a field left on it
    // would show above them.
    if (txtF_search_) {
        txtF_search_->removeFromSuperview();
    }
}

void ClassOfSearchMemberController::resetNavigational() {
    NavigationSearchField::showOnNavigationBar(*this, txtF_search_);
}

// Hides the keyboard before searching, then follows the same path as the search button, including
// its check for blank input.
bool ClassOfSearchMemberController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    searchMemberAction();
    return true;
}

void ClassOfSearchMemberController::touchesBegan_withEvent(const ui::Touch&) {
    NavigationSearchField::endEditing(txtF_search_);
}

// Yields the normalised field text, or normalised empty text while there is no field.
std::string ClassOfSearchMemberController::typedQuery() const {
    return NormalisedText::normalised(txtF_search_ ? txtF_search_->text() : std::string());
}

void ClassOfSearchMemberController::searchMemberAction() {
    // The check sits here rather than in pullRefreshData, so pulling the list down with an empty
    // field still sends a request.
    if (text::isBlank(txtF_search_ ? txtF_search_->text() : std::string())) {
        showFailedTips("搜索条件不能为空！");
        return;
    }
    pullRefreshData();
}

void ClassOfSearchMemberController::pullRefreshData() {
    // The text is captured once per refresh so that all pages belong to one search. If the user
    // searches "Li", types "Wang" without searching and then scrolls on, page 2 is still asked for
    // with "Li".
    query_ = typedQuery();
    array_searchMember_.refresh();
}

void ClassOfSearchMemberController::loadMoreData() {
    array_searchMember_.loadMore();
}

void ClassOfSearchMemberController::loadClassData(std::int32_t page) {
    // Digits (ASCII only) are a student number; anything else a name; none asks for everyone.
    const bool digits = NSStringValid::validateNumber(query_);
    requests().send(
        NetworkServiceClass::
            requestClassOfSearchMemberWithClassId_studentName_loginName_studentNo_orderBy_page_rows_success_failure,
        ClassTabBarController::openClassId(), digits ? std::string() : query_, std::string(),
        digits ? query_ : std::string(), static_cast<std::int64_t>(MemberOrderByName), page, kPageRows,
        array_searchMember_
            .reply([this](const std::shared_ptr<ModelListOfData>& list) {
                // A missing list counts as no matches: the total drops to 0 and an empty page is
                // returned, so the count of an earlier search does not linger.
                total_ = list ? list->total : 0;
                return list ? Matches::Page{list->recordsOf<ModelClassMember>(), list->total}
                            : Matches::Page{};
            })
            .quietRefusal());
}

void ClassOfSearchMemberController::chatWithMember(const std::shared_ptr<ModelClassMember>& member) {
    // The helper needs a real member to refer to, so null is dropped here.
    if (member) {
        ClassMemberContact::chatWithMember(*this, *member);
    }
}

void ClassOfSearchMemberController::addFriendOfTheMember(const std::shared_ptr<ModelClassMember>& member) {
    if (member) {
        // The messages speak of a request sent, where the member list's own speak of a friend
        // added; the helper called is the same.
        ClassMemberContact::addFriendOfTheMember(*this, *member, "请求成功", "请求失败");
    }
}

}  // namespace parlivo
