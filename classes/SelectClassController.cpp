/*
 * Builds a class name from two separate choices, a grade and a class number. The embedded view
 * reports each choice through a callback into select_grade_ or select_class_, and the confirm
 * button checks both, joins them, hands the result on and leaves the screen.
 */
#include "classes/SelectClassController.h"

#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

void SelectClassController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("选择班级");
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "确定", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { certainSelectClassAction(); }));
    setUpClass();
}

void SelectClassController::setUpClass() {
    viewSelectClass_ = ViewOfSelectClass::initWithFrame(FormMetrics::formFrameFor(*this));
    viewSelectClass_->setSelectClass([this](const std::string& classNumber) { select_class_ = classNumber; });
    viewSelectClass_->setSelectGrade([this](const std::string& grade) { select_grade_ = grade; });
    view()->addSubview(viewSelectClass_);
    // Comes after both callbacks are set, so that a default reported through them is stored.
    viewSelectClass_->selectDefault();
}

void SelectClassController::certainSelectClassAction() {
    // With both choices empty only the grade message shows, since each failed check returns at
    // once.
    if (NormalisedText::normalised(select_grade_).empty()) {
        showFailedTips("请选择年级");
        return;
    }
    if (NormalisedText::normalised(select_class_).empty()) {
        showFailedTips("请选择班级");
        return;
    }
    // The callback is optional and runs before the screen goes back. "三年级" and "(2)班" arrive as
    // "三年级(2)班"; normalising serves the checks only.
    if (selectClassComplete_) {
        selectClassComplete_(select_grade_ + select_class_);
    }
    backAction();
}

}  // namespace parlivo
