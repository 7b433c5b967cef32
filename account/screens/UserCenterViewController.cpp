/*
 * Lists the account screens in a table and opens the one for the tapped row, but only while the
 * user is signed in; otherwise the tap leads to the login view. The row number is the sole link
 * between `kTitles`, `screenOfRow` and the row count, so the three must be changed together.
 * Separately, each appearance of the screen calls `checkUserAudit`, which for some users asks the
 * server for an audit code and turns it into a word on `statusLabel_`.
 */
#include "account/screens/UserCenterViewController.h"

#include <array>

#include "account/AccountTable.h"
#include "account/UtilLoginMethod.h"
#include "account/screens/AuditViewController.h"
#include "account/screens/ChangePsdViewController.h"
#include "account/screens/SecurityViewController.h"
#include "account/screens/UserInfoViewController.h"
#include "api/NetworkServiceUser.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

// The table shows rows 0 to 2. It must not exceed the size of `kTitles`, as the cell method looks
// titles up by row.
constexpr int kShownRows = 3;
const std::array<const char*, 4> kTitles{"个人信息", "修改密码", "账号安全", "教师认证"};

// Cases follow the order of `kTitles`. Each call makes a new screen, so nothing typed in an
// earlier visit carries over, and any row from 3 up gets the audit screen.
std::shared_ptr<BaseViewController> screenOfRow(int row) {
    switch (row) {
        case 0:
            return std::make_shared<UserInfoViewController>();
        case 1:
            return std::make_shared<ChangePsdViewController>();
        case 2:
            return std::make_shared<SecurityViewController>();
        default:
            return std::make_shared<AuditViewController>();
    }
}

}  // namespace

void UserCenterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("用户中心");
    layoutView();
}

void UserCenterViewController::layoutView() {
    // The table is given this one object as both delegate and data source.
    const auto self = sharedAs<UserCenterViewController>();
    tableView_ = AccountTable::create(view()->bounds(), self, self);
    view()->addSubview(tableView_);
}

// Runs again when the user comes back from a pushed screen, not just on first load, so a status
// that changed there is asked for afresh.
void UserCenterViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    checkUserAudit();
}

int UserCenterViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return kShownRows;
}

std::optional<double> UserCenterViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath&) {
    return 44;
}

std::shared_ptr<ui::TableViewCell> UserCenterViewController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // Made afresh on each call, so the arrow and title are never added twice to one cell.
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    // 16 + 12 + 16 = 44 centres the arrow in the row height returned above; changing that height
    // means changing this offset and the title's height.
    auto arrow = ui::ImageView::create({width - 25, 16, 6, 12});
    arrow->setImage(ui::Image::imageNamed("text_right"));
    cell->contentView()->addSubview(arrow);
    auto title = ui::Label::create({15, 0, 100, 44});
    title->setFont(ui::Font::systemFontOfSize(15));
    title->setTextColor(UIColorHex::colorWithHexString("333333"));
    // `at` checks the range, so a row beyond the titles throws `std::out_of_range` instead of
    // reading past the array.
    title->setText(kTitles.at(static_cast<std::size_t>(indexPath.row)));
    cell->contentView()->addSubview(title);
    if (indexPath.row == 3) {
        statusLabel_ =
            UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
                {width - 33 - 200, 0, 200, 44}, ui::Color::clearColor(),
                UIColorHex::colorWithHexString("dadada"), ui::Font::systemFontOfSize(15),
                ui::TextAlignment::Right, "");
        cell->contentView()->addSubview(statusLabel_);
    }
    return cell;
}

void UserCenterViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 const ui::IndexPath& indexPath) {
    // Comes before the sign-in check, so the row doesn't stay highlighted when the tap leads to
    // the login view.
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    // The account may have been signed out while the screen was up.
    if (!UtilLoginMethod::userIsLogined()) {
        gotoLoginView();
        return;
    }
    navigationController()->pushViewController_animated(screenOfRow(indexPath.row), true);
}

// Sends nothing unless there is a login user with a non-zero id and role 3. The reply only updates
// the label, so a failed or unusable answer leaves the rest of the screen as it was.
void UserCenterViewController::checkUserAudit() {
    const auto user = ConfigGlobal::loginUser();
    if (!user || user->userId() == 0 || user->userRole() != 3) {
        return;
    }
    requests().send(
        NetworkServiceUser::requestCheckAuditInfo_failure, whenReceived([this](const std::string& code) {
            static const std::array<const char*, 4> words{"未认证", "审核中", "审核未通过", "已认证"};
            // The label exists only after its cell has been built, and the reply can come before
            // that; a missing label or a blank code ends the handling here.
            if (!statusLabel_ || text::isBlank(code)) {
                return;
            }
            const auto value = text::intValue(code);
            // The code is used as an index into `words`: "2" gives "审核未通过" and "3" gives "已认证". A
            // value such as 4 or -1 is out of range, and the label keeps its text.
            if (value >= 0 && value < static_cast<int>(words.size())) {
                statusLabel_->setText(words[static_cast<std::size_t>(value)]);
            }
        }));
}

}  // namespace parlivo
