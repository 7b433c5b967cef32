/*
 * Lets the user choose the own gender from three rows and sends the choice as soon as a row is
 * tapped. Everything hangs on selectedGender_: buildData derives the ticks from it, select sets it
 * before the request reads it, and the failure handler puts the client's stored value back. The
 * table takes its rows from data_, so a new tick shows only after buildData and reloadData, which
 * refresh runs together. A successful send leaves the screen.
 */
#include "messaging/settings/profile/KOVAGenderSettingViewController.h"

#include <map>
#include <string>

#include "foundation/MessagingCallHandling.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

namespace {

// Falls back to 0 when the client holds no own profile, which ticks the "其他" row.
int genderEditorStoredGender() {
    const auto info = kovaMyUserInfo();
    return info ? info->gender : 0;
}

}  // namespace

void KOVAGenderSettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("性别");
    selectedGender_ = genderEditorStoredGender();
    buildData();
    // Both callbacks go through a weak pointer: the screen owns table_, so a strong one could keep
    // the two alive in a cycle. The action strings must match those given to the rows in
    // buildData; an unknown one does nothing.
    table_ = EditorTable::make(
        *this, weakCallback(weak_from_this(), [this] { return data_; }),
        weakCallback(weak_from_this(), [this](const std::string& action, ui::TableViewCell&) {
            if (action == "onTouchMaleCell:") {
                onTouchMaleCell();
            } else if (action == "onTouchFemaleCell:") {
                onTouchFemaleCell();
            } else if (action == "onTouchUnkownGenderCell:") {
                onTouchUnkownGenderCell();
            }
        }));
}

void KOVAGenderSettingViewController::buildData() {
    const auto row = [this](const char* title, const char* action, int gender) {
        // The tick is a comparison with the row's own value: with selectedGender_ at 2, only "女"
        // gets true.
        return Value{{"title", title},   {"cellClass", "KOVASettingCheckCell"},    {"rowHeight", 50},
                     {"action", action}, {"extraInfo", selectedGender_ == gender}, {"forbidSelect", true}};
    };
    data_ = ChatKitTableSection::sectionsWithData(Value::array(
        {{{"headerTitle", ""},
          {"row", Value::array({row("男", "onTouchMaleCell:", 1), row("女", "onTouchFemaleCell:", 2),
                                row("其他", "onTouchUnkownGenderCell:", 0)})}}}));
}

void KOVAGenderSettingViewController::didRotateFromInterfaceOrientation(int) {
    table_.tableView->reloadData();
}

void KOVAGenderSettingViewController::refresh() {
    buildData();
    table_.tableView->reloadData();
}

void KOVAGenderSettingViewController::onTouchMaleCell() {
    select(1);
}

void KOVAGenderSettingViewController::onTouchFemaleCell() {
    select(2);
}

void KOVAGenderSettingViewController::onTouchUnkownGenderCell() {
    select(0);
}

// The new choice is ticked while the request runs.
void KOVAGenderSettingViewController::select(int gender) {
    selectedGender_ = gender;
    remoteUpdateGender();
    refresh();
}

void KOVAGenderSettingViewController::remoteUpdateGender() {
    requests().call(&ImUserService::updateMyUserInfo, ImClient::instance()->userService(),
                    std::map<int, Value>{{ImUserInfoFieldGender, selectedGender_}},
                    whenDone([this] {
                        if (const auto navigation = navigationController()) {
                            navigation->popViewControllerAnimated(true);
                        }
                    })
                        .withHud()
                        .toastOnSuccess("性别设置成功", ToastPlace::CentreOfStack)
                        .onError([this](const ImError&) {
                            // The early tick is undone from the client's copy, not from a
                            // remembered earlier choice.
                            selectedGender_ = genderEditorStoredGender();
                            refresh();
                        })
                        .toastOnError("性别设置失败，请重试"));
}

}  // namespace parlivo
