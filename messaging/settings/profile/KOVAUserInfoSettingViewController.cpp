/*
 * Shows the own profile as a table and opens an editor for each field, while the avatar is changed
 * from this screen itself. Rows are a snapshot: buildData copies the client's profile into data_,
 * the table reads data_, and refresh repeats both steps when the own profile is reported changed.
 * A tap comes back as an action string that runAction turns into a method call. The avatar path
 * runs from action sheet to picker, then to a temporary JPEG, its upload, and last the profile
 * update with the returned address.
 */
#include "messaging/settings/profile/KOVAUserInfoSettingViewController.h"

#include <map>
#include <system_error>

#include "foundation/MessagingCallHandling.h"
#include "messaging/settings/profile/KOVABirthSettingViewController.h"
#include "messaging/settings/profile/KOVAGenderSettingViewController.h"
#include "messaging/settings/profile/KOVAProfileTextEditors.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "messaging/util/KOVAUserUtil.h"
#include "messaging/util/UIImageKOVA.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "messaging/views/settingcells/SettingCellClasses.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitImageCache.h"
#include "platform/core/FileIo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/TemporaryFile.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImResourceService.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/JpegData.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

namespace {

using PickerSource = ui::ImagePickerController::SourceType;

// Asked anew at each use rather than stored, so comparisons follow the account currently logged
// in.
std::string userInfoSettingAccount() {
    return ImClient::instance()->loginService()->currentAccount();
}

}  // namespace

// Both removals run whichever source viewDidLoad subscribed to, so the choice made there need not
// be remembered.
KOVAUserInfoSettingViewController::~KOVAUserInfoSettingViewController() {
    ImClient::instance()->userService()->removeObserver(this);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVAUserInfoSettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("个人信息");
    registerSettingCellClasses();
    buildData();
    // The table asks for data_ through this callback each time, so replacing data_ and reloading
    // is enough to change the rows. The weak pointer avoids a cycle, as the screen owns
    // delegator_.
    delegator_ = ChatKitTable::initWithTableData(weakCallback(weak_from_this(), [this] { return data_; }));
    delegator_->setActionHandler(weakCallback(
        weak_from_this(), [this](const std::string& action, ui::TableViewCell&) { runAction(action); }));
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setDelegate(delegator_);
    tableView_->setDataSource(delegator_);
    view()->addSubview(tableView_);
    // Just one source of changes is used: the client's own observer when it hosts the user
    // profiles, otherwise the kit's notice. Subscribing to both could rebuild the table twice for
    // one change.
    if (ChatKit::shared().hostUserInfos()) {
        ImClient::instance()->userService()->addObserver(sharedAs<KOVAUserInfoSettingViewController>());
    } else {
        NotificationCenter::defaultCenter().addObserver(
            weak_from_this(), kChatKitUserInfoUpdatedNotice, nullptr, [this](const Notification& notice) {
                const auto& ids = notice.userInfo;
                // The payload is loosely typed, so its shape is tested from the outside in; a
                // notice without an array of ids is ignored.
                if (!ids.is_object() || !ids.contains("userIds") || !ids["userIds"].is_array()) {
                    return;
                }
                for (const auto& id : ids["userIds"]) {
                    if (id.is_string() && id.get<std::string>() == userInfoSettingAccount()) {
                        refresh();
                        // One refresh covers the whole notice, even if the own id is listed twice.
                        return;
                    }
                }
            });
    }
}

void KOVAUserInfoSettingViewController::buildData() {
    const auto account = userInfoSettingAccount();
    const auto me = ImClient::instance()->userService()->userInfo(account);
    // The user or its profile may be absent, for instance before it has been loaded. A default
    // profile then stands in, so the code below needs no null checks and its empty texts show as
    // "未设置".
    const ImUserInfo info = me && me->userInfo ? *me->userInfo : ImUserInfo{};
    const auto orUnset = [](const std::string& text) { return text.empty() ? std::string("未设置") : text; };
    const auto row = [](const char* title, const std::string& detail, const char* action) {
        return Value{{"title", title},
                     {"detailTitle", detail},
                     {"rowHeight", 50},
                     {"action", action},
                     {"accessory", true}};
    };
    const Value portrait = {{"cellClass", "KOVASettingPortraitCell"},
                            {"rowHeight", 100},
                            {"action", "onTouchPortrait:"},
                            {"accessory", true},
                            {"extraInfo", me && !me->userId.empty() ? Value(me->userId) : Value()}};
    data_ = ChatKitTableSection::sectionsWithData(Value::array({
        {{"headerTitle", ""}, {"footerTitle", ""}, {"row", Value::array({portrait})}},
        {{"headerTitle", ""},
         {"footerTitle", ""},
         {"row", Value::array({
                     row("昵称", orUnset(info.nickName), "onTouchNickSetting:"),
                     row("性别", KOVAUserUtil::genderString(info.gender), "onTouchGenderSetting:"),
                     row("生日", orUnset(info.birth), "onTouchBirthSetting:"),
                     row("手机", orUnset(info.mobile), "onTouchTelSetting:"),
                     row("邮箱", orUnset(info.email), "onTouchEmailSetting:"),
                     row("签名", orUnset(info.sign), "onTouchSignSetting:"),
                 })}},
    }));
}

// Turning the screen changes the layout but not the profile, so data_ is reused without a rebuild.
void KOVAUserInfoSettingViewController::didRotateFromInterfaceOrientation(int) {
    tableView_->reloadData();
}

void KOVAUserInfoSettingViewController::refresh() {
    buildData();
    tableView_->reloadData();
}

// The strings are the ones buildData puts into the rows and must be changed in both places
// together: a mismatch compiles, and the row then does nothing when tapped.
void KOVAUserInfoSettingViewController::runAction(const std::string& action) {
    if (action == "onTouchPortrait:") {
        onTouchPortrait();
    } else if (action == "onTouchNickSetting:") {
        onTouchNickSetting();
    } else if (action == "onTouchGenderSetting:") {
        onTouchGenderSetting();
    } else if (action == "onTouchBirthSetting:") {
        onTouchBirthSetting();
    } else if (action == "onTouchTelSetting:") {
        onTouchTelSetting();
    } else if (action == "onTouchEmailSetting:") {
        onTouchEmailSetting();
    } else if (action == "onTouchSignSetting:") {
        onTouchSignSetting();
    }
}

// Each tap makes a new editor, which therefore loads the stored value afresh. Outside a navigation
// stack the editor is simply dropped.
void KOVAUserInfoSettingViewController::push(std::shared_ptr<ui::ViewController> editor) {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(std::move(editor), true);
    }
}

void KOVAUserInfoSettingViewController::onTouchNickSetting() {
    push(std::make_shared<KOVANickNameSettingViewController>());
}

void KOVAUserInfoSettingViewController::onTouchGenderSetting() {
    push(std::make_shared<KOVAGenderSettingViewController>());
}

void KOVAUserInfoSettingViewController::onTouchBirthSetting() {
    push(std::make_shared<KOVABirthSettingViewController>());
}

void KOVAUserInfoSettingViewController::onTouchTelSetting() {
    push(std::make_shared<KOVAMobileSettingViewController>());
}

void KOVAUserInfoSettingViewController::onTouchEmailSetting() {
    push(std::make_shared<KOVAEmailSettingViewController>());
}

void KOVAUserInfoSettingViewController::onTouchSignSetting() {
    push(std::make_shared<KOVASignSettingViewController>());
}

void KOVAUserInfoSettingViewController::onTouchPortrait() {
    // Read once and captured by the handler below, so that the buttons and the meaning of their
    // indexes cannot disagree.
    const bool camera = ui::ImagePickerController::isSourceTypeAvailable(PickerSource::Camera);
    const auto sheet = ui::ActionSheet::create(
        "设置头像", {}, "取消", std::nullopt,
        camera ? std::vector<std::string>{"拍照", "从相册"} : std::vector<std::string>{"从相册"});
    UIActionSheetKOVABlock::showInView_completionHandler(
        sheet, view(), [self = sharedAs<KOVAUserInfoSettingViewController>(), camera](int index) {
            // Indexes shift with the camera: with it, 0 is "拍照" and 1 is "从相册"; without it, 0 is
            // "从相册". Other indexes, such as that of a cancel, open nothing.
            if (camera && index == 0) {
                self->showImagePicker(PickerSource::Camera);
            } else if ((camera && index == 1) || (!camera && index == 0)) {
                self->showImagePicker(PickerSource::PhotoLibrary);
            }
        });
}

void KOVAUserInfoSettingViewController::showImagePicker(ui::ImagePickerController::SourceType source) {
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setDelegate(sharedAs<KOVAUserInfoSettingViewController>());
    picker->setSourceType(source);
    // Needed by the picking callback, which takes the edited image and not the original one.
    picker->setAllowsEditing(true);
    presentViewController_animated_completion(std::move(picker), true);
}

void KOVAUserInfoSettingViewController::imagePickerController_didFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const ui::PickedMediaInfo& info) {
    // The upload waits until the picker has gone, so its HUD and toasts do not compete with the
    // dismissal. The image is copied into the closure because info is only a reference, and self
    // is held so the screen outlives the animation.
    picker.dismissViewControllerAnimated_completion(
        true, [self = sharedAs<KOVAUserInfoSettingViewController>(), image = info.editedImage] {
            self->uploadImage(image);
        });
}

void KOVAUserInfoSettingViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated_completion(true);
}

void KOVAUserInfoSettingViewController::uploadImage(const ui::ImagePtr& image) {
    const auto uploadImage = UIImageKOVA::imageForAvatarUpload(image);
    // The picture is only the upload's: it goes once the upload has ended.
    const auto picture = std::make_shared<TemporaryFile>(KOVAFileLocationHelper::getAppDocumentPath() +
                                                         KOVAFileLocationHelper::genFilenameWithExt("jpg"));
    // Quality 1.0 is the least compression, so the size is governed by imageForAvatarUpload and
    // not by this step. Empty data means the image could not be encoded, and is treated like a
    // failed write.
    const auto data = ui::UIImageJPEGRepresentation(uploadImage, 1.0);
    bool saved = !data.empty();
    if (saved) {
        try {
            // The atomic write means the upload cannot meet a half-written picture, and mode 0600
            // lets only the file's owner read or write it.
            fileio::writeFileAtomically(picture->path(),
                                        {reinterpret_cast<const char*>(data.data()), data.size()}, 0600);
        } catch (const std::system_error&) {
            saved = false;
        }
    }
    if (!saved) {
        requests().toast("图片保存失败，请重试");
        return;
    }
    requests().call(&ImResourceService::upload, ImClient::instance()->resourceService(), picture->path(),
                    whenDone([this, uploadImage, picture](const std::string& url) {
                        // The local file is no longer needed once an address exists; the image in
                        // memory is passed on for the cache. The avatar is not changed yet at this
                        // point: that takes the second request, which can fail on its own with a
                        // different toast.
                        picture->remove();
                        applyAvatar(url, uploadImage);
                    })
                        .withHud()
                        .onError([picture](const ImError&) { picture->remove(); })
                        .toastOnError("图片上传失败，请重试"));
}

// Kept in the kit's cache under the new address, the avatar shows without being downloaded.
void KOVAUserInfoSettingViewController::applyAvatar(const std::string& url, const ui::ImagePtr& image) {
    requests().call(&ImUserService::updateMyUserInfo, ImClient::instance()->userService(),
                    std::map<int, Value>{{ImUserInfoFieldAvatar, url}},
                    whenDone([this, url, image] {
                        // Stored before the refresh, so the reloaded portrait row can already find
                        // the picture. This runs only after the profile update succeeded; a
                        // refused address leaves the cache as it was.
                        ChatKitImageCache::shared().storeInCache(image, url);
                        refresh();
                    }).toastOnError("设置头像失败，请重试"));
}

// Changes of other users arrive here too and are ignored, which spares a rebuild for each of them.
void KOVAUserInfoSettingViewController::onUserInfoChanged(const ImUser& user) {
    if (user.userId == userInfoSettingAccount()) {
        refresh();
    }
}

}  // namespace parlivo
