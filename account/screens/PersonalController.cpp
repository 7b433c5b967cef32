/*
 * Draws the personal page: a header showing either the signed-in account or a login prompt, above
 * a table with an entry to the user centre, a fixed list of actions and, when signed in, a logout
 * row. updateViewForLoginStatus is the point where the page follows the login state; it runs on
 * each appearance and on the logout notification. Header labels are created on first use and
 * placed relative to the avatar, so header must have run before them. Actions that need an account
 * go through checkIfLoginDo, which opens the login form instead when nobody is signed in.
 */
#include "account/screens/PersonalController.h"

#include "account/AccountTable.h"
#include "account/UtilLoginMethod.h"
#include "account/screens/AbountViewController.h"
#include "account/screens/AuditViewController.h"
#include "account/screens/HelpViewController.h"
#include "account/screens/SettingsViewController.h"
#include "account/screens/UserCenterViewController.h"
#include "api/NetworkServiceUser.h"
#include "download/screens/V3_DownloadManagerControl.h"
#include "download/store/DownloadManagerModel.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/popups/SharePopView.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

// The avatar and the account labels derive their sizes from this height, so changing it moves the
// whole header layout.
constexpr double kHeaderHeight = 100;
constexpr const char* kDefaultAvatar = ui::bundleImageName("default_user_img");

double personalScreenWidth() {
    return ui::Screen::mainScreen().bounds().size.width;
}

std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

}  // namespace

void PersonalController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("我的");
    auto& center = NotificationCenter::defaultCenter();
    // ChangePsdViewController posts this once the old login has been cleared, so the user can sign
    // in with the new password.
    center.addObserver(weak_from_this(), "PasswordChanged", nullptr,
                       [this](const Notification&) { gotoLoginView(); });
    center.addObserver(weak_from_this(), "userHasLoginOutAction", nullptr, [this](const Notification&) {
        updateViewForLoginStatus();
        tableView_->reloadData();
    });
    setStanderBackButton();
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withImage_style_target_action(
        ui::Image::imageNamed("settings_icon"), ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { gotoSettings(); }));
    const auto screen = ui::Screen::mainScreen().bounds().size;
    const auto self = sharedAs<PersonalController>();
    tableView_ = AccountTable::create({0, 0, screen.width, screen.height - 44 - 20}, self, self);
    tableView_->setContentInset({});
    // Building the header also creates avatar_, which updateViewForLoginStatus and the label
    // getters use without a null check.
    tableView_->setTableHeaderView(header(screen.width));
    view()->addSubview(tableView_);
    // Texts and icons are matched by position, and tableView_didSelectRowAtIndexPath picks its
    // action by row number too, so all three must change together.
    sectionArray_ = {"书本下载", "使用帮助", "关于我们", "分享给好友"};
    sectionImgArray_ = {ui::bundleImageName("sbxz_icon"), ui::bundleImageName("sybz_icon"),
                        ui::bundleImageName("gywm_icon"), ui::bundleImageName("fxghy_icon")};
}

std::shared_ptr<ui::View> PersonalController::header(double width) {
    header_ = ui::Control::create({0, 0, width, kHeaderHeight});
    header_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { gotoLogin(); });
    auto background = ui::ImageView::create(header_->bounds());
    background->setImage(ui::Image::imageNamed("headerbg"));
    header_->addSubview(background);
    // Leaves 18 points above and below: 100 - 36 = 64, and the avatar starts at y 18. On a screen
    // 320 wide it spans x 90 to 154.
    const double side = kHeaderHeight - 36;
    avatar_ = ui::Button::create({width / 2 - 70, 18, side, side});
    // Half the side as radius makes the square a circle, 32 for a side of 64; clipping cuts the
    // picture to that shape.
    avatar_->layer().setCornerRadius(side / 2);
    avatar_->setClipsToBounds(true);
    avatar_->setEnabled(false);
    header_->addSubview(avatar_);
    return header_;
}

// Built on first use and kept. It starts 10 points right of the avatar and is centred on it: the
// avatar's middle is y 50, so a label 30 high starts at 35. The width runs to the screen's edge.
std::shared_ptr<ui::Label> PersonalController::loginLabel() {
    if (!loginLabel_) {
        const auto frame = avatar_->frame();
        loginLabel_ = whiteLabel(
            {frame.maxX() + 10, frame.midY() - 15, personalScreenWidth() - (frame.maxX() + 10), 30});
        loginLabel_->setText("立即登录");
    }
    return loginLabel_;
}

std::shared_ptr<ui::Label> PersonalController::accountLabel() {
    if (!accountLabel_) {
        const double x = avatar_->frame().maxX() + 10;
        // The height is (100 - 48) / 2 - 5 = 21, so the name fills y 24 to 45. With the 10 point
        // gap and the equally high control below, the pair ends at 76, again 24 from the edge.
        accountLabel_ = whiteLabel({x, 24, personalScreenWidth() - x, (kHeaderHeight - 48) / 2 - 5});
        // A long name shrinks to as little as half the font size instead of being cut off at once.
        accountLabel_->setAdjustsFontSizeToFitWidth(true);
        accountLabel_->setMinimumScaleFactor(0.5);
    }
    return accountLabel_;
}

// The second header line, a container for the role label and for the audit mark that
// checkUserAudit adds beside it. Its frame hangs on the name label's, which is created here if it
// doesn't exist yet.
std::shared_ptr<ui::Control> PersonalController::accountControl() {
    if (!accountControl_) {
        const auto name = accountLabel()->frame();
        accountControl_ = ui::Control::create({name.minX(), name.maxY() + 10, 100, name.size.height});
        accountControl_->setBackgroundColor(ui::Color::clearColor());
        accountControl_->addSubview(accountTypeLabel());
    }
    return accountControl_;
}

std::shared_ptr<ui::Label> PersonalController::accountTypeLabel() {
    if (!accountTypeLabel_) {
        accountTypeLabel_ = whiteLabel({0, 0, 30, accountLabel()->frame().size.height});
    }
    return accountTypeLabel_;
}

void PersonalController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    updateViewForLoginStatus();
}

// Switches the header between its two states by adding the views of one and removing those of the
// other. Both a missing user and a user with id 0 count as signed out.
void PersonalController::updateViewForLoginStatus() {
    const auto user = ConfigGlobal::sharedCofigGlobal()->loginUser();
    if (user && user->userId() != 0) {
        accountLabel()->setText(user->userName());
        // Role 3 is shown as a teacher and any other value as a student; the audit methods test
        // for the same 3.
        accountTypeLabel()->setText(user->userRole() == 3 ? "教师" : "学生");
        // A blank address goes straight to the bundled picture; otherwise that picture is passed
        // along as the placeholder for the remote one.
        if (!text::isBlank(user->userAvatar())) {
            RemoteImage::setBackgroundImage(avatar_, ui::ControlStateNormal, user->userAvatar(),
                                            kDefaultAvatar);
        } else {
            avatar_->setBackgroundImage_forState(ui::Image::imageNamed(kDefaultAvatar),
                                                 ui::ControlStateNormal);
        }
        header_->addSubview(accountLabel());
        header_->addSubview(accountControl());
        loginLabel()->removeFromSuperview();
    } else {
        avatar_->setBackgroundImage_forState(ui::Image::imageNamed(kDefaultAvatar), ui::ControlStateNormal);
        accountLabel()->removeFromSuperview();
        accountControl()->removeFromSuperview();
        header_->addSubview(loginLabel());
    }
    // The number of sections depends on the login state, so the table has to be asked again
    // whenever the header changes.
    tableView_->reloadData();
}

int PersonalController::numberOfSectionsInTableView(ui::TableView&) {
    // The third section holds only the logout row and exists just while someone is signed in. This
    // asks UtilLoginMethod, whereas the header looks at the user in ConfigGlobal.
    return UtilLoginMethod::userIsLogined() ? 3 : 2;
}

int PersonalController::tableView_numberOfRowsInSection(ui::TableView&, int section) {
    // Section 1 has a row for each text in sectionArray_, four as filled in viewDidLoad; the entry
    // and logout sections have one row each.
    return section == 1 ? static_cast<int>(sectionArray_.size()) : 1;
}

std::optional<double> PersonalController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                            const ui::IndexPath& indexPath) {
    // These heights match the fixed frames in the cells: 60 for the control in entryCell, 44 for
    // the labels in listCell and logoutCell.
    return indexPath.section == 0 ? 60 : 44;
}

std::optional<double> PersonalController::tableView_heightForHeaderInSection(ui::TableView&, int section) {
    // The wider gap sets the logout row apart from the action list.
    return section == 2 ? 44 : 10;
}

std::optional<double> PersonalController::tableView_heightForFooterInSection(ui::TableView&, int) {
    return 0.5;
}

std::shared_ptr<ui::TableViewCell> PersonalController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    const double width = personalScreenWidth();
    switch (indexPath.section) {
        case 0:
            return entryCell(width);
        case 1:
            return listCell(indexPath.row, width);
        default:
            return logoutCell(width);
    }
}

// Only the left third of the row reacts, through the control's own target;
// tableView_didSelectRowAtIndexPath has no branch for section 0.
std::shared_ptr<ui::TableViewCell> PersonalController::entryCell(double width) {
    auto cell = AccountTable::plainCell();
    auto entry = ui::Control::create({0, 0, width / 3, 60});
    // The tag is what topTabTapped uses to tell entries apart, so a further entry needs a tag of
    // its own and a branch there.
    entry->setTag(0);
    entry->addTarget(weak_from_this(), ui::TouchUpInside,
                     [this](ui::Control& sender) { topTabTapped(sender.tag()); });
    // Centred in the third: at a width of 360 the control is 120 wide and the icon covers x 48 to
    // 72. The title then fills y 33 to 50 of the 60 point row.
    auto icon = ui::ImageView::create({width / 6 - 12, 10, 24, 18});
    icon->setImage(ui::Image::imageNamed("grzx_icon"));
    entry->addSubview(icon);
    auto title = ui::Label::create({0, icon->frame().maxY() + 5, width / 3, 17});
    title->setTextColor(UIColorHex::colorWithHexString("333333"));
    title->setFont(ui::Font::systemFontOfSize(15));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText("个人中心");
    entry->addSubview(title);
    cell->contentView()->addSubview(entry);
    return cell;
}

std::shared_ptr<ui::TableViewCell> PersonalController::listCell(int row, double width) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    // Arrow and icon share the row's middle line: 16 + 12 / 2 and 12 + 20 / 2 both give 22, half
    // of 44.
    auto arrow = ui::ImageView::create({width - 25, 16, 6, 12});
    arrow->setImage(ui::Image::imageNamed("text_right"));
    cell->contentView()->addSubview(arrow);
    auto icon = ui::ImageView::create({12, 12, 20, 20});
    // Throws if the icon list is shorter than the text list, since the row count comes from the
    // texts alone.
    icon->setImage(ui::Image::imageNamed(sectionImgArray_.at(static_cast<std::size_t>(row))));
    cell->contentView()->addSubview(icon);
    auto title = ui::Label::create({icon->frame().maxX() + 10, 0, 100, 44});
    title->setFont(ui::Font::systemFontOfSize(15));
    title->setTextColor(UIColorHex::colorWithHexString("333333"));
    title->setText(sectionArray_.at(static_cast<std::size_t>(row)));
    cell->contentView()->addSubview(title);
    return cell;
}

std::shared_ptr<ui::TableViewCell> PersonalController::logoutCell(double width) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    auto title = ui::Label::create({0, 0, width, 44});
    title->setTextColor(ui::Color::redColor());
    title->setFont(ui::Font::systemFontOfSize(15));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText("退出当前账号");
    cell->contentView()->addSubview(title);
    return cell;
}

void PersonalController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    // The last two actions are found from the end: with four rows, "关于我们" is row 2 and "分享给好友" is
    // row 3. A row inserted before them therefore keeps their actions, while the first two depend
    // on fixed numbers.
    const int rows = static_cast<int>(sectionArray_.size());
    if (indexPath.section == 2) {
        exitLoginAction();
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        // Of the four list actions only the downloads need an account; help, about and sharing
        // work signed out.
        checkIfLoginDo([this] { downloadAction(); });
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        push(std::make_shared<HelpViewController>(), false);
    } else if (indexPath.section == 1 && indexPath.row == rows - 2) {
        push(std::make_shared<AbountViewController>(), false);
    } else if (indexPath.section == 1 && indexPath.row == rows - 1) {
        shareAppAction();
    }
}

void PersonalController::push(std::shared_ptr<ui::ViewController> screen, bool hidesBottomBar) {
    // Set before the push, because the navigation controller looks at this flag when the screen
    // goes onto its stack.
    screen->setHidesBottomBarWhenPushed(hidesBottomBar);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(screen, true);
    }
}

// Runs the action at once or opens the login form. The action isn't kept for later, so after
// signing in the user has to tap again.
void PersonalController::checkIfLoginDo(const std::function<void()>& action) {
    if (UtilLoginMethod::userIsLogined()) {
        action();
    } else {
        gotoLoginView();
    }
}

// Target of a tap on the header, which stays tappable in both states; for a signed-in user the tap
// does nothing.
void PersonalController::gotoLogin() {
    if (!UtilLoginMethod::userIsLogined()) {
        gotoLoginView();
    }
}

void PersonalController::gotoSettings() {
    push(std::make_shared<SettingsViewController>(), true);
}

void PersonalController::topTabTapped(int tag) {
    if (tag == 0) {
        checkIfLoginDo([this] { push(std::make_shared<UserCenterViewController>(), true); });
    }
}

// Builds a new model on every tap, so the decision rests on the books it holds at that moment.
// With none, an alert takes the place of an empty manager screen.
void PersonalController::downloadAction() {
    DownloadManagerModel model;
    if (!model.array_books().empty()) {
        push(std::make_shared<V3_DownloadManagerControl>(), true);
    } else {
        showAlertTips_withCancelTitle_withCancelAction("您还没有下载任何图书", std::string("确定"), {});
    }
}

void PersonalController::shareAppAction() {
    // The popup is built once with its text and then reused; its frame places it along the bottom
    // edge, its top at the screen height minus its own height.
    if (!sharePopView_) {
        const auto screen = ui::Screen::mainScreen().bounds().size;
        const double height = SharePopView::heigthOfShareAction();
        sharePopView_ = SharePopView::create({0, screen.height - height, screen.width, height});
        sharePopView_->setShareContent(
            "无需磁带光盘，学生即可说纯正英语，全方位提高英语成绩。Pelmora正版出版品！");
    }
    sharePopView_->showPopView();
}

// Only starts the logout: the header and table aren't touched here and change when
// "userHasLoginOutAction" arrives. The callbacks capture nothing, so they don't depend on this
// screen still existing.
void PersonalController::exitLoginAction() {
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", "是否确定退出登录?", std::string("取消"), {"确定"},
        [](int) {
            // The application delegate finishes the logout once the messaging client is out,
            // whatever error it reports.
            ImClient::instance()->loginService()->logout([](const std::optional<ImError>&) {
                NotificationCenter::defaultCenter().post("KOVANotificationLogout");
            });
        },
        {});
}

// Asks for the audit state of a signed-in teacher and adds the matching mark beside the role
// label; for anyone else no request is sent.
void PersonalController::checkUserAudit() {
    const auto user = ConfigGlobal::loginUser();
    if (!user || user->userId() == 0 || user->userRole() != 3) {
        return;
    }
    requests().send(NetworkServiceUser::requestCheckAuditInfo_failure,
                    whenReceived([this](const std::string& reply) {
                        const auto control = accountControl();
                        const double height = control->frame().size.height;
                        // Measured inside accountControl, where the role label covers x 0 to 30,
                        // so the mark starts at 32.
                        const double start = accountTypeLabel()->frame().maxX() + 2;
                        auto label = ui::Label::create({start, 0, 0, height});
                        label->setFont(ui::Font::systemFontOfSize(11));
                        label->setTextAlignment(ui::TextAlignment::Center);
                        label->setTextColor(ui::Color::whiteColor());
                        struct Word {
                            const char* text;
                            const char* colour;
                            double width;
                        };
                        // Indexed by the reply code, so the order matters: code 1 gives "审核中" on
                        // "ff4343" with a width of 40. The widths are fixed per text, the longest
                        // one getting 68.
                        static const Word words[] = {{"未认证", "ff9649", 40},
                                                     {"审核中", "ff4343", 40},
                                                     {"审核未通过", "ba3131", 68},
                                                     {"已认证", "2185d5", 40}};
                        const auto code = text::intValue(reply);
                        // A certified teacher also gets a badge. With a control 21 high it is 17
                        // by 17 and starts at x 32, which moves the label to 32 + 17 + 2 = 51.
                        if (code == 3) {
                            auto badge = ui::ImageView::create({start, 2, height - 4, height - 4});
                            badge->setImage(ui::Image::imageNamed("plus_v"));
                            control->addSubview(badge);
                            label->setFrame({badge->frame().maxX() + 2, 0, 0, height});
                        }
                        // Keeps the lookup inside the table. For any other code, such as 4, the
                        // label is still added but keeps no text and a width of 0, so nothing
                        // shows.
                        if (code >= 0 && code <= 3) {
                            const Word& word = words[code];
                            label->setText(word.text);
                            label->setBackgroundColor(UIColorHex::colorWithHexString(word.colour));
                            // Reads the frame back instead of rebuilding it, so the position set
                            // for the badge is kept and only the width changes.
                            auto frame = label->frame();
                            frame.size.width = word.width;
                            label->setFrame(frame);
                        }
                        control->addSubview(label);
                    }));
}

// Applies the same condition as checkUserAudit, a signed-in user with role 3; for others the call
// does nothing.
void PersonalController::toAuditView() {
    const auto user = ConfigGlobal::loginUser();
    if (user && user->userId() != 0 && user->userRole() == 3) {
        push(std::make_shared<AuditViewController>(), true);
    }
}

}  // namespace parlivo
