/*
 * Shows the login user's profile as a table and lets the user change parts of it. Cells read
 * ConfigGlobal::loginUser() as they are built and no copy of the profile is kept here, so
 * reloadData() is enough to show a change. A tap leads, by row index, to an action sheet, an
 * editor, a binding screen or the school list. Sheet, editor and school choices come back through
 * delegate calls or weak callbacks and end in a request, whose acceptance reloads the table or
 * replaces the picture. The row order is shared by the titles, the values and the tap handling, so
 * it has to change in all of them together.
 */
#include "account/screens/UserInfoViewController.h"

#include <cstdio>

#include "account/AccountTable.h"
#include "account/PhotoSource.h"
#include "account/screens/EditViewController.h"
#include "account/screens/SecurityViewController.h"
#include "account/screens/SelectSchoolViewController.h"
#include "account/views/UserInfoCell.h"
#include "api/NetworkServiceUser.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/JpegData.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/Hud.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

constexpr const char* kUserInfoCellIdentifier = "UserInfoCell";

std::string shownValue(const std::string& value) {
    return text::isBlank(value) ? "未设置" : value;
}

// The rows whose values the user cannot change show them in light grey.
bool isReadOnlyRow(int row) {
    // Rows 1 (用户编号) and 4 (用户角色) are also the two that the tap handler leaves to its default
    // branch; making one editable means changing both places.
    return row == 1 || row == 4;
}

}  // namespace

// The length of this list is the table's row count. userInfo() has to return as many values,
// because the cell code indexes both lists with the same row and no range check.
std::vector<std::string> UserInfoViewController::userProperties() {
    return {"头像",     "用户编号", "昵称", "真实姓名", "用户角色", "性别",
            "用户邮箱", "手机号",   "学校", "QQ",       "微信号"};
}

std::vector<std::string> UserInfoViewController::userInfo() {
    const auto user = ConfigGlobal::loginUser();
    if (!user) {
        // Without a login user each row still needs a value, so the placeholder is repeated to the
        // length of the titles.
        return std::vector<std::string>(userProperties().size(), "未设置");
    }
    // A 32-bit int needs at most 12 bytes here: "-2147483648" is 11 characters, plus the
    // terminator.
    char userId[16];
    std::snprintf(userId, sizeof userId, "%d", user->userId());
    // Row 0 stays empty because avatarCell() draws it. Role and sex have no unset state on screen:
    // a role other than 3 shows as 学生, and a sex other than 1, 0 included, shows as 女.
    return {"",
            userId,
            shownValue(user->userNickName()),
            shownValue(user->userFullName()),
            user->userRole() == 3 ? "教师" : "学生",
            user->sex() == 1 ? "男" : "女",
            shownValue(user->email()),
            shownValue(user->mobilePhone()),
            shownValue(user->schoolName()),
            shownValue(user->qq()),
            shownValue(user->weixin())};
}

void UserInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("个人信息");
    const auto screen = ui::Screen::mainScreen().bounds().size;
    const auto self = sharedAs<UserInfoViewController>();
    // The controller is passed twice because it is both the table's data source and its delegate.
    tableView_ = AccountTable::create({0, 0, screen.width, screen.height - 64}, self, self);
    // The cell class has to be registered before the first row is built, as the dequeue call looks
    // it up by this identifier.
    tableView_->registerClass_forCellReuseIdentifier<UserInfoCell>(kUserInfoCellIdentifier);
    view()->addSubview(tableView_);
}

void UserInfoViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The binding screen is given no callback, so this reload is what shows an email or phone
    // changed there when the user comes back.
    tableView_->reloadData();
}

int UserInfoViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(userProperties().size());
}

std::optional<double> UserInfoViewController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // Row 0 fits the picture placed by avatarCell(): 8 above, 44 of picture and 8 below make 60.
    return indexPath.row == 0 ? 60 : 44;
}

std::shared_ptr<ui::TableViewCell> UserInfoViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The picture row has its own cell type, so it leaves before the dequeue and the cast to
    // UserInfoCell.
    if (indexPath.row == 0) {
        return avatarCell();
    }
    auto cell = std::static_pointer_cast<UserInfoCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kUserInfoCellIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->propertyLabel()->setText(userProperties()[row]);
    cell->infoLabel()->setText(userInfo()[row]);
    // The colour is set for both kinds of row, since a reused cell would otherwise keep the colour
    // of the row it showed before.
    cell->infoLabel()->setTextColor(isReadOnlyRow(indexPath.row) ? UIColorHex::colorWithHexString("dadada")
                                                                 : ui::Color::darkGrayColor());
    return cell;
}

// Builds a new cell on each call and points avatar_ at its image view, so uploadAvatar() later
// writes to the picture built last.
std::shared_ptr<ui::TableViewCell> UserInfoViewController::avatarCell() {
    auto cell = AccountTable::plainCell();
    auto title = ui::Label::create({15, 0, 80, 60});
    title->setFont(ui::Font::systemFontOfSize(15));
    title->setTextColor(UIColorHex::colorWithHexString("333333"));
    title->setText("头像");
    cell->contentView()->addSubview(title);
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // Leaves a margin of 10 on the right: on a width of 375 the picture runs from 321 to 365.
    avatar_ = ui::ImageView::create({width - 54, 8, 44, 44});
    // Half of the side of 44 makes the picture a circle, which shows only with clipping switched
    // on.
    avatar_->layer().setCornerRadius(22);
    avatar_->setClipsToBounds(true);
    const auto user = ConfigGlobal::loginUser();
    if (user && !text::isBlank(user->userAvatar())) {
        RemoteImage::setImage(avatar_, user->userAvatar(), ui::bundleImageName("default_user_img"));
    } else {
        avatar_->setImage(ui::Image::imageNamed("default_user_img"));
    }
    cell->contentView()->addSubview(avatar_);
    return cell;
}

void UserInfoViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                               const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    const auto self = sharedAs<UserInfoViewController>();
    switch (indexPath.row) {
        case 0: {
            auto sheet = PhotoSource::sourceSheet(self);
            // One delegate method answers both sheets and tells them apart by tag; the two tags
            // equal the rows that open them, 0 and 5.
            sheet->setTag(kAvatarSheet);
            sheet->showInView(view());
            break;
        }
        case 2:
        case 3:
        case 9:
        case 10:
            editField(indexPath.row);
            break;
        case 5: {
            auto sheet =
                ui::ActionSheet::create("选择性别", self, std::string("取消"), std::nullopt, {"男", "女"});
            sheet->setTag(kSexSheet);
            sheet->showInView(tableView_);
            break;
        }
        case 6:
        case 7:
            // Row 7 passes true for the phone, row 6 false for the email.
            openBinding(indexPath.row == 7);
            break;
        case 8:
            chooseSchool();
            break;
        default:
            break;
    }
}

// Looks the row up in a small table and opens the editor for it. A row that is not listed does
// nothing, so a new editable text row needs an entry here as well as a case in the tap handler.
void UserInfoViewController::editField(int row) {
    // The name sent to the server and the login user's property can differ: row 2 sends "nickName"
    // but changes "userNickName".
    struct Field {
        int row;
        std::uint64_t kind;
        const char* name;
        const char* key;
    };
    static const Field fields[] = {{2, 0, "nickName", "userNickName"},
                                   {3, 1, "name", "userFullName"},
                                   {9, 2, "qq", "qq"},
                                   {10, 3, "weixin", "weixin"}};
    for (const auto& field : fields) {
        if (field.row != row) {
            continue;
        }
        auto editor = std::make_shared<EditViewController>();
        editor->setEditInfoType(field.kind);
        // The lambda uses a raw this, hence the weak reference around it. The field is captured by
        // value, so the callback does not depend on the loop variable.
        editor->setEditCompleted(weakCallback(weak_from_this(), [this, field](const std::string& text) {
            postUpdateRequest_key(Value{{field.name, text}}, field.key);
        }));
        navigationController()->pushViewController_animated(editor, true);
    }
}

void UserInfoViewController::postUpdateRequest_key(const Value& params, const std::string& key) {
    // A refusal arrives as a message ("操作失败" when the server gave none), so the success tip
    // only ever follows an acceptance.
    requests().send(NetworkServiceUser::requestUpdateUserInfoWithParams_key_success_failure, params, key,
                    whenAccepted([this] {
                        showSuccessTips("修改成功");
                        // The rows are read from the login user again, so the new value shows only
                        // if that object was updated before this callback runs.
                        tableView_->reloadData();
                    }).orTip(localizedString("服务器未知错误，修改失败")));
}

void UserInfoViewController::openBinding(bool phone) {
    navigationController()->pushViewController_animated(SecurityViewController::bindingScreen(phone), true);
}

void UserInfoViewController::chooseSchool() {
    auto selection = std::make_shared<SelectSchoolViewController>();
    selection->setSelectCompleted(weakCallback(weak_from_this(), [this](const ModelSchool& school) {
        // The school comes in by reference while the answer comes later, so the inner callback
        // keeps its own copy.
        requests().send(NetworkServiceUser::requestUpdateUserSchoolWithId_success_failure, school.schoolId,
                        whenAccepted([this, school] {
                            showSuccessTips("修改成功");
                            // The id was stored with the acceptance; the name goes with it, never alone.
                            if (const auto user = ConfigGlobal::loginUser()) {
                                user->setSchoolName(school.schoolName);
                                user->updateByProperty_propertyValue("schoolName", school.schoolName);
                            }
                            // Row 8 reads schoolName() from the login user, so the reload has to
                            // follow the lines that set it.
                            tableView_->reloadData();
                        }).orTip(localizedString("服务器未知错误，修改失败")));
    }));
    navigationController()->pushViewController_animated(selection, true);
}

void UserInfoViewController::actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet,
                                                                   int buttonIndex) {
    // Cancel is ruled out first, as its index would otherwise be taken for a photo source or a sex
    // value.
    if (buttonIndex == actionSheet.cancelButtonIndex()) {
        return;
    }
    if (actionSheet.tag() == kAvatarSheet) {
        pickImageByType(buttonIndex);
    } else if (actionSheet.tag() == kSexSheet) {
        // The button index becomes the stored value by adding one: 0 (男) sends 1, which userInfo()
        // shows as 男, and 1 (女) sends 2. Reordering the sheet's buttons would change what is sent.
        postUpdateRequest_key(Value{{"sex", buttonIndex + 1}}, "sex");
    }
}

void UserInfoViewController::pickImageByType(int type) {
    PhotoSource::pickImageByType(*this, type, sharedAs<UserInfoViewController>());
}

void UserInfoViewController::imagePickerController_didFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const ui::PickedMediaInfo& info) {
    // The upload waits for the picker to be dismissed, so its loading HUD appears on this view
    // once it is in front again. The image is copied into the callback because info is only a
    // reference.
    picker.dismissViewControllerAnimated_completion(
        true, weakCallback(weak_from_this(), [this, image = info.editedImage] { uploadAvatar(image); }));
}

void UserInfoViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated_completion(true);
}

void UserInfoViewController::uploadAvatar(const ui::ImagePtr& image) {
    HudTessal::showLoadingHUDAddedToView_tipStr_animated(view(), "图片上传中...", true);
    // Shared by the accepted and the failed outcome, so the loading HUD goes away in both.
    const auto hideLoading = [this] { Hud::hideAll(view(), false); };
    requests().send(NetworkServiceUser::requestUploadUserAvatarWithImageData_success_failure,
                    ui::UIImageJPEGRepresentation(image, 0.8),
                    whenAccepted([this, image, hideLoading] {
                        hideLoading();
                        showSuccessTips("上传成功");
                        // No picture view exists until the avatar row has been built once. Setting
                        // the picked image directly shows it without loading it from its address.
                        if (avatar_) {
                            avatar_->setImage(image);
                        }
                    })
                        .onFailure(hideLoading)
                        .orTip(localizedString("服务器未知错误，上传失败")));
}

}  // namespace parlivo
