/*
 * Lists the phone number and e-mail address of the login user and opens the screen for the tapped
 * one. The value labels are made along with their cells, so showBoundValues runs both when a cell
 * is built and on each appearance, which picks up a value changed while another screen was in
 * front. A tap first needs a login; bindingScreen then chooses between the bound screen and the
 * bind form by the same blank test that decides the shown text.
 */
#include "account/screens/SecurityViewController.h"

#include "account/AccountTable.h"
#include "account/UtilLoginMethod.h"
#include "account/screens/BindAccountViewController.h"
#include "account/screens/BindedAccountViewController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Text.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

namespace {

// A bound value: present and not blank.
std::string boundOrUnset(const std::string& value) {
    return text::isBlank(value) ? "未设置" : value;
}

}  // namespace

void SecurityViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("账号安全");
    const auto self = sharedAs<SecurityViewController>();
    tableView_ = AccountTable::create(view()->bounds(), self, self);
    view()->addSubview(tableView_);
}

void SecurityViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    showBoundValues();
}

// Reads the login user afresh on each call; without a user both values show as unset.
void SecurityViewController::showBoundValues() {
    const auto user = ConfigGlobal::loginUser();
    // A label is null until its cell has been built, which may be after the first appearance.
    if (phoneLabel_) {
        phoneLabel_->setText(boundOrUnset(user ? user->mobilePhone() : ""));
    }
    if (emailLabel_) {
        emailLabel_->setText(boundOrUnset(user ? user->email() : ""));
    }
}

int SecurityViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return 2;
}

std::optional<double> SecurityViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath&) {
    return AccountTable::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> SecurityViewController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    // Row 0 is the phone and row 1 the e-mail; the tap handler relies on the same order.
    const bool phone = indexPath.row == 0;
    cell->contentView()->addSubview(
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {15, 0, 100, AccountTable::kRowHeight}, std::nullopt, UIColorHex::colorWithHexString("333333"),
            ui::Font::systemFontOfSize(15), ui::TextAlignment::Left, phone ? "手机号" : "邮箱地址"));
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // Right-aligned, ending 15 points from the edge: on a width of 320 it runs from 105 to 305.
    auto value = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {width - 15 - 200, 0, 200, AccountTable::kRowHeight}, ui::Color::clearColor(),
        UIColorHex::colorWithHexString("dadada"), ui::Font::systemFontOfSize(15), ui::TextAlignment::Right,
        "");
    cell->contentView()->addSubview(value);
    (phone ? phoneLabel_ : emailLabel_) = value;
    // The label was created empty, so it is filled here. The member now points at the newest
    // cell's label, which is the one later updates reach.
    showBoundValues();
    return cell;
}

void SecurityViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                               const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    // Checked before a screen is chosen, as bindingScreen would take a missing user for one with
    // nothing bound.
    if (!UtilLoginMethod::userIsLogined()) {
        gotoLoginView();
        return;
    }
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    navigation->pushViewController_animated(bindingScreen(indexPath.row == 0), true);
}

std::shared_ptr<BaseViewController> SecurityViewController::bindingScreen(bool phone) {
    const auto user = ConfigGlobal::loginUser();
    const bool bound = user && !text::isBlank(phone ? user->mobilePhone() : user->email());
    if (bound) {
        // The explicit base pointer gives both branches of the conditional one type; the e-mail
        // pointer then converts by itself.
        auto boundScreen =
            phone
                ? std::shared_ptr<BindedAccountViewController>(std::make_shared<BindedMobileViewController>())
                : std::make_shared<BindedEmailViewController>();
        boundScreen->setPopCount(1);
        return boundScreen;
    }
    auto bindScreen =
        phone ? std::shared_ptr<BindAccountViewController>(std::make_shared<BindMobileViewController>())
              : std::make_shared<BindEmailViewController>();
    bindScreen->setIsNeedPush(true);
    return bindScreen;
}

}  // namespace parlivo
