/*
 * Looks up a class by the number the user types and opens its page for joining; a second button
 * shares the app with a teacher. nextStep checks the trimmed number, sends one search at a time
 * under isSearching_, and stores the class found in searchedClass_, from which
 * gotoSearchedClassDetailView fills the next screen. A refused or failed search leaves the user
 * here with a tip and the text still in the field.
 */
#include "classes/ClassOfJoinInController.h"

#include <variant>

#include "api/NetworkServiceClass.h"
#include "classes/JoinDetailClassController.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

// The text names no class or user, so the pop-up made with it can be kept and shown again
// unchanged.
constexpr const char* kJoinShareContent =
    "无需磁带光盘，学生即可说纯正英语，全方位提高英语成绩。Pelmora正版出版品！";

}  // namespace

void ClassOfJoinInController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("加入班级");
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "下一步", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { nextStep(); }));
    setStanderBackButton();
    setUpJoinView();
}

// The button is placed from the field's lower edge, so the field's frame has to be set first. It
// is centred by halving the space left over: on a width of 375 with a button of 200, x is (375 -
// 200) / 2 = 87.5.
void ClassOfJoinInController::setUpJoinView() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    txtF_classCode_ = ui::make<ui::TextField>(ui::Rect{0, metrics.y(22, 40), width, metrics.y(44, 60)});
    txtF_classCode_->setBackgroundColor(ui::Color::whiteColor());
    txtF_classCode_->setBorderStyle(ui::TextField::BorderStyle::None);
    txtF_classCode_->setPlaceholder("请填写班级编号");
    txtF_classCode_->setText("");
    txtF_classCode_->setTextColor(UIColorHex::colorFontDark());
    txtF_classCode_->setFont(metrics.font(15, 18));
    txtF_classCode_->setTextAlignment(ui::TextAlignment::Left);
    // An empty view used as padding, so that the text does not touch the screen's edge in a field
    // without a border. It takes up room only with the view mode set, since UIKit's default is not
    // to show it.
    txtF_classCode_->setLeftView(ui::View::create({0, 0, metrics.x(8, 16), metrics.y(44, 60)}));
    txtF_classCode_->setLeftViewMode(ui::TextField::ViewMode::Always);
    txtF_classCode_->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    view()->addSubview(txtF_classCode_);

    const double buttonWidth = metrics.x(200, 400);
    btn_share_ = ui::Button::buttonWithType(ui::Button::Type::Custom);
    btn_share_->setFrame({(width - buttonWidth) / 2, txtF_classCode_->frame().maxY() + metrics.y(20, 40),
                          buttonWidth, metrics.y(44, 60)});
    btn_share_->setBackgroundColor(UIColorHex::colorNaviTintBg());
    btn_share_->setTitle_forState("将APP分享给班级教师", ui::ControlStateNormal);
    btn_share_->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    btn_share_->titleLabel()->setFont(metrics.font(16, 18));
    btn_share_->layer().setCornerRadius(5);
    btn_share_->layer().setBorderWidth(1);
    btn_share_->layer().setBorderColor(ui::Color::clearColor());
    btn_share_->addTarget(weak_from_this(), ui::TouchUpInside,
                          [this](ui::Control& control) { shareAction(static_cast<ui::Button&>(control)); });
    view()->addSubview(btn_share_);
}

void ClassOfJoinInController::nextStep() {
    // Surrounding blanks are dropped before the check: " 1024 " searches for "1024", and a field
    // of blanks counts as empty and sends nothing.
    const std::string classNo = text::trimmed(txtF_classCode_->text());
    if (classNo.empty()) {
        showFailedTips("班级编号不能为空");
        return;
    }
    // A further tap during a search is ignored without a tip. Both the answer and the no-answer
    // handler clear the flag first, so the user can try again.
    if (isSearching_) {
        return;
    }
    isSearching_ = true;
    // The counterpart of the details screen's call: id 0 and a class number, where that screen
    // sends the id and an empty number.
    requests().send(NetworkServiceClass::requestClassDetailWithClassId_classNo_success_failure, 0, classNo,
                    whenAnswered([this](const auto& reply) {
                        isSearching_ = false;
                        // The reply is either text, meaning the server refused, or the class. The
                        // server's own text is not shown; the user gets the fixed tip that no
                        // class was found.
                        if (std::holds_alternative<std::string>(reply)) {
                            showFailedTips("没有查询到该编号的班级");
                            return;
                        }
                        searchedClass_ = std::get<0>(reply);
                        gotoSearchedClassDetailView();
                    }).onNoAnswer([this] {
                          isSearching_ = false;
                      }).orTip(localizedString("服务器未知错误，查询班级失败")));
}

// Reads searchedClass_, so it belongs after nextStep has stored a result.
void ClassOfJoinInController::gotoSearchedClassDetailView() {
    auto detail = std::make_shared<JoinDetailClassController>();
    detail->setJoinedClass(searchedClass_);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(detail, true);
    }
}

void ClassOfJoinInController::shareAction(ui::Button&) {
    // Built at the first tap and kept. It sits at the bottom edge: its top is the screen height
    // less its own height.
    if (!sharePopView_) {
        const auto screen = ui::Screen::mainScreen().bounds().size;
        const double height = SharePopView::heigthOfShareAction();
        sharePopView_ = SharePopView::create({0, screen.height - height, screen.width, height});
        sharePopView_->setShareContent(kJoinShareContent);
    }
    sharePopView_->showPopView();
}

// The return key keeps its default behaviour and starts no search; that happens through "下一步".
bool ClassOfJoinInController::textFieldShouldReturn(ui::TextField&) {
    return true;
}

// A touch outside the field closes the keyboard, whichever subview holds the focus.
void ClassOfJoinInController::touchesBegan_withEvent(const ui::Touch&) {
    view()->endEditing(true);
}

}  // namespace parlivo
