/*
 * Shows the user's birthday in a single row and lets them change it. The text in birth_ comes from
 * the user info at load; buildData copies it into data_, which the table reads through a callback.
 * A tap opens the birth picker, whose result goes straight to the server call, and success closes
 * the screen.
 */
#include "messaging/settings/profile/KOVABirthSettingViewController.h"

#include <map>

#include "foundation/MessagingCallHandling.h"
#include "messaging/settings/profile/KOVABirthPickerView.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

void KOVABirthSettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle("选择出生日期");
    const auto info = kovaMyUserInfo();
    // Without user info the text is empty, and the picker then opens on its default date.
    birth_ = info ? info->birth : std::string();
    buildData();
    table_ = EditorTable::make(
        *this, weakCallback(weak_from_this(), [this] { return data_; }),
        weakCallback(weak_from_this(), [this](const std::string& action, ui::TableViewCell&) {
            // Must match the action name that buildData puts in the row.
            if (action == "onTouchBirthSetting:") {
                onTouchBirthSetting();
            }
        }));
}

void KOVABirthSettingViewController::buildData() {
    data_ = ChatKitTableSection::sectionsWithData(Value::array(
        {{{"headerTitle", ""},
          {"row",
           Value::array(
               {{{"title", "生日"}, {"detailTitle", birth_}, {"action", "onTouchBirthSetting:"}}})}}}));
}

void KOVABirthSettingViewController::didRotateFromInterfaceOrientation(int) {
    // A reload is enough here: turning the screen does not change birth_, so data_ still holds.
    table_.tableView->reloadData();
}

void KOVABirthSettingViewController::refresh() {
    // data_ holds a copy of the birthday text, so it must be rebuilt before the table reads it
    // again.
    buildData();
    table_.tableView->reloadData();
}

void KOVABirthSettingViewController::onTouchBirthSetting() {
    const auto picker = ui::make<KOVABirthPickerView>(view()->bounds());
    picker->refreshWithBrith(birth_);
    // The picker outlives this method, so its callback is tied weakly to the screen.
    picker->showInView(view(), weakCallback(weak_from_this(),
                                            [this](const std::string& birth) { remoteUpdateBirth(birth); }));
}

void KOVABirthSettingViewController::remoteUpdateBirth(const std::string& birth) {
    requests().call(&ImUserService::updateMyUserInfo, ImClient::instance()->userService(),
                    std::map<int, Value>{{ImUserInfoFieldBirth, birth}},
                    whenDone([this] {
                        if (const auto navigation = navigationController()) {
                            navigation->popViewControllerAnimated(true);
                        }
                    })
                        .withHud()
                        .toastOnSuccess("生日设置成功", ToastPlace::CentreOfStack)
                        .toastOnError("生日设置失败，请重试"));
}

}  // namespace parlivo
