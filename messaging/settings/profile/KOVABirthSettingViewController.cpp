#include "messaging/settings/profile/KOVABirthSettingViewController.h"

#include <map>

#include "foundation/MessagingCallHandling.h"
#include "messaging/settings/profile/KOVABirthPickerView.h"
#include "platform/core/Value.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/Toast.h"

namespace parlivo {

void KOVABirthSettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle("选择出生日期");
    const auto info = kovaMyUserInfo();
    birth_ = info ? info->birth : std::string();
    buildData();
    std::weak_ptr<KOVABirthSettingViewController> weakSelf = sharedAs<KOVABirthSettingViewController>();
    table_ = EditorTable::make(
        *this,
        [weakSelf] {
            const auto self = weakSelf.lock();
            return self ? self->data_ : std::vector<ChatKitTableSection>();
        },
        [weakSelf](const std::string& action, ui::TableViewCell&) {
            if (const auto self = weakSelf.lock(); self && action == "onTouchBirthSetting:") {
                self->onTouchBirthSetting();
            }
        });
}

void KOVABirthSettingViewController::buildData() {
    data_ = ChatKitTableSection::sectionsWithData(Value::array(
        {{{"headerTitle", ""},
          {"row",
           Value::array(
               {{{"title", "生日"}, {"detailTitle", birth_}, {"action", "onTouchBirthSetting:"}}})}}}));
}

void KOVABirthSettingViewController::didRotateFromInterfaceOrientation(int) {
    table_.tableView->reloadData();
}

void KOVABirthSettingViewController::refresh() {
    buildData();
    table_.tableView->reloadData();
}

void KOVABirthSettingViewController::onTouchBirthSetting() {
    const auto picker = ui::make<KOVABirthPickerView>(view()->bounds());
    picker->refreshWithBrith(birth_);
    std::weak_ptr<KOVABirthSettingViewController> weakSelf = sharedAs<KOVABirthSettingViewController>();
    picker->showInView(view(), [weakSelf](const std::string& birth) {
        if (const auto self = weakSelf.lock()) {
            self->remoteUpdateBirth(birth);
        }
    });
}

void KOVABirthSettingViewController::remoteUpdateBirth(const std::string& birth) {
    requests().call(&ImUserService::updateMyUserInfo, ImClient::instance()->userService(),
                    std::map<int, Value>{{ImUserInfoFieldBirth, birth}},
                    whenDone([this] {
                        const auto navigation = navigationController();
                        if (!navigation) {
                            return;
                        }
                        Toast::showAt(navigation->view(), "生日设置成功", 2.0, "center");
                        navigation->popViewControllerAnimated(true);
                    })
                        .withHud()
                        .toastOnError("生日设置失败，请重试"));
}

}  // namespace parlivo
