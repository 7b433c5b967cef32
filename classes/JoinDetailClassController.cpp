/*
 * Shows the found class in a grouped table and sends the request to join it. The table is driven
 * by dataSources_, one list of row titles per section, and its name section appears only while the
 * account has no full name. A name typed in the pushed editor comes back into editOfRealName_,
 * which feeds both the name row and the request. joinClassAction checks login, class and name in
 * that order before sending; an accepted join runs joined, which stores the typed name in the
 * account and leaves the screen.
 */
#include "classes/JoinDetailClassController.h"

#include "account/UtilLoginMethod.h"
#include "account/screens/EditViewController.h"
#include "api/NetworkServiceClass.h"
#include "classes/ClassController.h"
#include "classes/views/CellOfClassHeader.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

constexpr std::uint64_t kFullNameEditor = 4;
// The index of the name row's list in dataSources_. It has to stay the last section, because the
// table hides it by reporting one section fewer.
constexpr int kNameSection = 2;

// The account is read afresh on each call, so a name stored meanwhile counts at once; no user and
// no name both give "".
std::string loginUserFullName() {
    const auto user = ConfigGlobal::loginUser();
    return user ? NormalisedText::normalised(user->userFullName()) : std::string();
}

}  // namespace

void JoinDetailClassController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("加入班级");
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setStanderBackButton();
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "加入", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { joinClassAction(); }));
    // Each inner list is a section and each string a row. The empty title only makes section 0
    // count one row, which headerCell fills; the other titles also tell detailCell which value to
    // show.
    dataSources_ = {{""}, {"老师", "学校"}, {"真实姓名"}};
    editOfRealName_.clear();

    tableV_joinClass_ =
        ui::make<ui::TableView>(FormMetrics::formFrameFor(*this), ui::TableViewStyle::Grouped);
    tableV_joinClass_->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    tableV_joinClass_->setSeparatorColor(UIColorHex::colorSeparateLine());
    tableV_joinClass_->setScrollEnabled(false);
    tableV_joinClass_->registerClass_forCellReuseIdentifier<CellOfClassHeader>("CellOfClassHeader");
    const auto self = sharedAs<JoinDetailClassController>();
    tableV_joinClass_->setDataSource(self);
    tableV_joinClass_->setDelegate(self);
    view()->addSubview(tableV_joinClass_);
}

int JoinDetailClassController::numberOfSectionsInTableView(ui::TableView&) {
    // With no full name in the account there are 3 sections; with one there are 2, so the table
    // never asks for the name row, its header or its height.
    return loginUserFullName().empty() ? 3 : 2;
}

int JoinDetailClassController::tableView_numberOfRowsInSection(ui::TableView&, int section) {
    return static_cast<int>(dataSources_.at(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<ui::TableViewCell> JoinDetailClassController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        return headerCell();
    }
    return detailCell(dataSources_.at(static_cast<std::size_t>(indexPath.section))
                          .at(static_cast<std::size_t>(indexPath.row)));
}

std::shared_ptr<ui::TableViewCell> JoinDetailClassController::headerCell() const {
    auto cell = CellOfClassHeader::initWithStyle_reuseIdentifier(ui::TableViewCellStyle::Default,
                                                                 "CellOfClassHeader");
    cell->setClassName(joinedClass_ ? NormalisedText::normalised(joinedClass_->name()) : std::string());
    cell->setClassCover(joinedClass_ ? NormalisedText::normalised(joinedClass_->coverUrl()) : std::string());
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::shared_ptr<ui::TableViewCell> JoinDetailClassController::detailCell(const std::string& title) const {
    const FormMetrics metrics;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "cell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setText(title);
    cell->textLabel()->setFont(metrics.font(15, 18));
    cell->textLabel()->setTextColor(UIColorHex::colorFontDark());
    const auto detail = cell->detailTextLabel();
    detail->setFont(metrics.font(15, 18));
    detail->setTextColor(UIColorHex::colorFontMiddle());
    // The row is recognised by its title, so these strings must match those in dataSources_. Any
    // other title falls through to the name row.
    if (title == "老师") {
        detail->setText(text::format(
            "%s老师", joinedClass_ ? NormalisedText::normalised(joinedClass_->teacherName()).c_str() : ""));
    } else if (title == "学校") {
        detail->setText(joinedClass_ ? NormalisedText::normalised(joinedClass_->schoolName())
                                     : std::string());
    } else {
        // The placeholder replaces only an empty name, while the light colour covers a blank one
        // too: "" shows "未设置" in light, and a name of two spaces shows as typed, also in light.
        detail->setText(editOfRealName_.empty() ? "未设置" : editOfRealName_);
        if (text::isBlank(editOfRealName_)) {
            detail->setTextColor(UIColorHex::colorFontLight());
        }
    }
    return cell;
}

std::optional<std::string> JoinDetailClassController::tableView_titleForHeaderInSection(ui::TableView&,
                                                                                        int section) {
    if (section == kNameSection) {
        return "请先填写您的真实姓名，再加入班级！";
    }
    return std::nullopt;
}

std::optional<double> JoinDetailClassController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? FormMetrics().y(120, 220) : 44;
}

std::optional<double> JoinDetailClassController::tableView_heightForHeaderInSection(ui::TableView&,
                                                                                    int section) {
    // In UIKit a grouped table takes a height of 0 as a wish for its default, so a near-zero value
    // is what closes the gap. Only the name section needs the 33 points, for its header text.
    return section == kNameSection ? 33 : 0.0001;
}

std::optional<double> JoinDetailClassController::tableView_heightForFooterInSection(ui::TableView&,
                                                                                    int section) {
    return section == kNameSection ? 0.00001 : 11;
}

void JoinDetailClassController::tableView_didSelectRowAtIndexPath(ui::TableView&,
                                                                  const ui::IndexPath& indexPath) {
    if (indexPath.section != kNameSection) {
        return;
    }
    auto editor = std::make_shared<EditViewController>();
    editor->setEditInfoType(kFullNameEditor);
    // The editor holds this callback, which is tied weakly to this screen so that it does not run
    // on a screen that is gone. Reloading the single row is enough, as the typed name shows
    // nowhere else.
    editor->setEditCompleted(weakCallback(weak_from_this(), [this](const std::string& name) {
        editOfRealName_ = name;
        tableV_joinClass_->reloadRowsAtIndexPaths_withRowAnimation({{kNameSection, 0}},
                                                                   ui::TableViewRowAnimation::None);
    }));
    navigationController()->pushViewController_animated(editor, true);
}

// A typed name wins over the account's. Typed spaces are trimmed to nothing first, so they fall
// back to the account's name instead of hiding it.
std::string JoinDetailClassController::knownFullName() const {
    const std::string typed = NormalisedText::normalised(editOfRealName_);
    return typed.empty() ? loginUserFullName() : typed;
}

void JoinDetailClassController::joinClassAction() {
    // A join on its way: a second tap (a double tap) would send a second one.
    if (isJoining_) {
        return;
    }
    if (!UtilLoginMethod::userIsLogined()) {
        showFailedTips("您还未登录，请先登录");
        return;
    }
    // An id of 0 is treated like an absent class, so no request goes out without a class to join.
    if (!joinedClass_ || joinedClass_->classId() == 0) {
        showFailedTips("未获取到班级信息，请返回重试");
        return;
    }
    // A name of spaces is no name: it would be sent as none and never stored.
    if (knownFullName().empty()) {
        showFailedTips("加入班级失败，请完善下姓名信息！");
        return;
    }
    // Raised before sending, so that a second tap finds it set however soon the answer comes. An
    // accepted join leaves it set, which keeps this screen from joining twice while it is being
    // popped.
    isJoining_ = true;
    // The name goes out as typed here, not as knownFullName gives it: for a user who typed nothing
    // and relies on the account's name, it is empty.
    requests().send(
        NetworkServiceClass::requestClassOfJoinInWithClassId_studentName_addUserId_success_failure,
        joinedClass_->classId(), editOfRealName_, ConfigGlobal::loginUserId(),
        whenAccepted([this] {
            joined();
        }).onFailure([this] {
              isJoining_ = false;
          }).orTip("服务器未知错误，加入班级失败"));
}

void JoinDetailClassController::joined() {
    const std::string typed = NormalisedText::normalised(editOfRealName_);
    // Without a typed name the account is left alone; storing the empty edit would wipe the full
    // name it already has.
    if (const auto user = ConfigGlobal::loginUser(); user && !typed.empty()) {
        user->setUserFullName(editOfRealName_);
    }
    showSuccessTipsToWindow("加入班级成功");
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    // The search starts at the bottom of the stack and stops at the first class list, dropping
    // every screen above it, such as the one that led here. With no class list in the stack, the
    // screen goes back just one step.
    for (const auto& screen : navigation->viewControllers()) {
        if (std::dynamic_pointer_cast<ClassController>(screen)) {
            navigation->popToViewController_animated(screen.get(), true);
            return;
        }
    }
    navigation->popViewControllerAnimated(true);
}

}  // namespace parlivo
