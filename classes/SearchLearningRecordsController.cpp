/*
 * Runs the teacher's record list as a text search, leaving filters, requests, paging and row
 * handling to the base class and adding a frame, a search field and the text to look for. The
 * button and the return key both end in searchMemberAction, which stores the typed text and then
 * reloads. The field goes on the navigation bar at each showing and comes off when the screen
 * disappears.
 */
#include "classes/SearchLearningRecordsController.h"

#include "classes/views/NavigationSearchField.h"
#include "foundation/text/NormalisedText.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "records/SearchLearningRecordOfTeacherView.h"

namespace parlivo {

namespace {

constexpr double kRecordSearchNavigationBarHeight = 44;
constexpr double kRecordSearchStatusBarHeight = 20;

}  // namespace

void SearchLearningRecordsController::viewDidLoad() {
    StudyRecordsOfTeacherController::viewDidLoad();
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "搜索", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { searchMemberAction(); }));
    // Replaces any text handed over before the view loaded, ahead of the reload that the base
    // class starts in viewWillAppear.
    setSearchContent("");
}

// Called from the base viewDidLoad. No tab bar height is taken off here: a 667-point screen leaves
// 667 - 44 - 20 = 603.
void SearchLearningRecordsController::setUpView() {
    const auto screen = ui::Screen::mainScreen().bounds().size;
    attachRecordView(SearchLearningRecordOfTeacherView::initWithFrame(
        {0, 0, screen.width,
         screen.height - kRecordSearchNavigationBarHeight - kRecordSearchStatusBarHeight}));
}

void SearchLearningRecordsController::viewWillAppear(bool animated) {
    StudyRecordsOfTeacherController::viewWillAppear(animated);
    resetNavigational();
}

void SearchLearningRecordsController::viewWillDisappear(bool animated) {
    StudyRecordsOfTeacherController::viewWillDisappear(animated);
    // The field belongs to this screen only, not to the screens pushed over it.
    if (txtF_search_) {
        // Only the bar lets go of the field; the pointer stays, and the next viewWillAppear passes
        // it on again.
        txtF_search_->removeFromSuperview();
    }
}

void SearchLearningRecordsController::resetNavigational() {
    NavigationSearchField::showOnNavigationBar(*this, txtF_search_);
}

void SearchLearningRecordsController::searchMemberAction() {
    const std::string typed = txtF_search_ ? txtF_search_->text() : std::string();
    if (text::isBlank(typed)) {
        showFailedTips("搜索条件不能为空！");
        return;
    }
    // Stored before the reload because the request reads searchContent_. A refused blank entry
    // returns earlier and so leaves the previous search in force.
    setSearchContent(NormalisedText::normalised(typed));
    pullRefreshData();
}

bool SearchLearningRecordsController::textFieldShouldReturn(ui::TextField&) {
    view()->endEditing(true);
    searchMemberAction();
    return true;
}

void SearchLearningRecordsController::touchesBegan_withEvent(const ui::Touch&) {
    NavigationSearchField::endEditing(txtF_search_);
}

}  // namespace parlivo
