/*
 * Shows the daily no-disturb period as a switch row and two time rows, and sends changes to the
 * push service. The service's current setting is the source of truth: buildData turns it into
 * data_, and the table reads data_ through a callback. A tap comes back as an action name, which
 * leads to the switch handler or, through pickTime, to a picked hour and minute. Each change edits
 * a fresh copy of the setting and goes through updateAPNSSetting, whose answer rebuilds the rows.
 */
#include "messaging/settings/nodisturb/KOVANoDisturbSettingViewController.h"

#include <cstdio>

#include "messaging/settings/nodisturb/KOVANoDisturbTimeCell.h"
#include "messaging/settings/nodisturb/ZYNTimePickerView.h"
#include "messaging/views/settingcells/KOVASettingSwitcherCell.h"
#include "messaging/views/settingcells/SettingCellClasses.h"
#include "platform/core/MainBundle.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImPushService.h"

namespace parlivo {

namespace {

// These names are written into the rows by buildData and compared again in the action handler, so
// both places must use the same constant or the tap does nothing.
constexpr const char* kNoDisturbSwitchAction = "onActionNoDisturbingSettingValueChange:";
constexpr const char* kNoDisturbStartAction = "onActionSetNoDisturbingStart:";
constexpr const char* kNoDisturbEndAction = "onActionSetNoDisturbingEnd:";
constexpr const char* kNoDisturbSameTimeTip = "结束时间不能与开始时间一致";

std::shared_ptr<ImPushService> noDisturbPushService() {
    return ImClient::instance()->pushService();
}

// Pads both parts to two digits: 7 and 5 give "07:05".
std::string noDisturbTime(int hour, int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

std::string noDisturbFooter() {
    char text[256];
    // The app name is placed in a fixed buffer, and snprintf cuts a text that would pass 255
    // bytes.
    std::snprintf(text, sizeof text, "在设定的时间段内%s消息将不再提醒。",
                  MainBundle::objectForInfoDictionaryKey("CFBundleDisplayName").c_str());
    return text;
}

}  // namespace

void KOVANoDisturbSettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("免打扰设置");
    registerSettingCellClasses();
    ChatKitTable::registerCellClass("KOVANoDisturbTimeCell", [](const std::string& reuseIdentifier) {
        return ui::make<KOVANoDisturbTimeCell>(ui::TableViewCellStyle::Value1, reuseIdentifier);
    });
    // Fills data_ before the table is made, so its first read already finds the rows.
    buildData();
    delegator_ = ChatKitTable::initWithTableData(weakCallback(weak_from_this(), [this] { return data_; }));
    delegator_->setActionHandler(
        weakCallback(weak_from_this(), [this](const std::string& action, ui::TableViewCell& cell) {
            // The new state is read from the switch itself, so the cell has to be a switcher cell;
            // with any other kind the switch action matches no branch.
            if (const auto* row = dynamic_cast<KOVASettingSwitcherCell*>(&cell);
                row && action == kNoDisturbSwitchAction) {
                onActionNoDisturbingSettingValueChange(row->switcher()->isOn());
            } else if (action == kNoDisturbStartAction) {
                onActionSetNoDisturbingStart();
            } else if (action == kNoDisturbEndAction) {
                onActionSetNoDisturbingEnd();
            }
        }));
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setDelegate(delegator_);
    tableView_->setDataSource(delegator_);
    view()->addSubview(tableView_);
}

void KOVANoDisturbSettingViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Skipped when no update was answered, so merely looking at the screen does not call the
    // opener back.
    if (isUpdate_ && handler_) {
        handler_();
    }
}

void KOVANoDisturbSettingViewController::buildData() {
    // One copy of the setting feeds all the rows, so the switch, the times and the disable flags
    // agree with each other.
    const auto setting = noDisturbPushService()->currentSetting();
    const bool on = setting.noDisturbing;
    const Value rows = Value::array({
        {{"title", "免打扰"},
         {"cellClass", "KOVASettingSwitcherCell"},
         {"action", kNoDisturbSwitchAction},
         {"extraInfo", on},
         {"forbidSelect", true}},
        {{"title", "从"},
         {"detailTitle", noDisturbTime(setting.noDisturbingStartH, setting.noDisturbingStartM)},
         {"cellClass", "KOVANoDisturbTimeCell"},
         {"action", kNoDisturbStartAction},
         {"disable", !on}},
        {{"title", "至"},
         {"detailTitle", noDisturbTime(setting.noDisturbingEndH, setting.noDisturbingEndM)},
         {"cellClass", "KOVANoDisturbTimeCell"},
         {"action", kNoDisturbEndAction},
         {"disable", !on}},
    });
    data_ = ChatKitTableSection::sectionsWithData(
        Value::array({{{"headerTitle", ""}, {"footerTitle", noDisturbFooter()}, {"row", rows}}}));
}

void KOVANoDisturbSettingViewController::didRotateFromInterfaceOrientation(int) {
    tableView_->reloadData();
}

// The order matters: the table reads data_, so reloading before buildData would show the old rows
// again.
void KOVANoDisturbSettingViewController::refreshData() {
    buildData();
    tableView_->reloadData();
}

void KOVANoDisturbSettingViewController::onActionNoDisturbingSettingValueChange(bool on) {
    auto setting = noDisturbPushService()->currentSetting();
    setting.noDisturbing = on;
    updateAPNSSetting(setting);
}

void KOVANoDisturbSettingViewController::onActionSetNoDisturbingStart() {
    const auto current = noDisturbPushService()->currentSetting();
    pickTime(current.noDisturbingStartH, current.noDisturbingStartM, [this](int hour, int minute) {
        // Reads the setting again instead of reusing the one from before the picker opened, so a
        // change made meanwhile is kept and only the start is replaced.
        auto setting = noDisturbPushService()->currentSetting();
        // Only equal times are refused. With an end of 07:00, picking 07:00 shows the tip and
        // sends nothing, while 23:00 is accepted although it is later than the end.
        if (hour == setting.noDisturbingEndH && minute == setting.noDisturbingEndM) {
            requests().toast(kNoDisturbSameTimeTip);
            refreshData();
            return;
        }
        setting.noDisturbingStartH = hour;
        setting.noDisturbingStartM = minute;
        updateAPNSSetting(setting);
    });
}

void KOVANoDisturbSettingViewController::onActionSetNoDisturbingEnd() {
    const auto current = noDisturbPushService()->currentSetting();
    // Mirror of the start handler: the picked time is compared with the stored start, and only the
    // end fields change.
    pickTime(current.noDisturbingEndH, current.noDisturbingEndM, [this](int hour, int minute) {
        auto setting = noDisturbPushService()->currentSetting();
        if (hour == setting.noDisturbingStartH && minute == setting.noDisturbingStartM) {
            requests().toast(kNoDisturbSameTimeTip);
            refreshData();
            return;
        }
        setting.noDisturbingEndH = hour;
        setting.noDisturbingEndM = minute;
        updateAPNSSetting(setting);
    });
}

void KOVANoDisturbSettingViewController::pickTime(int hour, int minute,
                                                  std::function<void(int hour, int minute)> picked) {
    const auto picker = ui::make<ZYNTimePickerView>(view()->bounds());
    // The wheels are set before the picker is shown, so it opens on the stored time.
    picker->refreshWithHour_minute(hour, minute);
    const auto window = view()->window();
    // Covers the whole window when there is one, and just this screen's view otherwise. The weak
    // wrapper keeps an open picker from calling into a screen that is gone.
    picker->showInView_onCompletion(window ? window : view(),
                                    weakCallback(weak_from_this(), std::move(picked)));
}

// The setting sent is a copy: until the client takes it, the rows go on showing the stored one.
// Answered either way, the rows show what the client holds now.
void KOVANoDisturbSettingViewController::updateAPNSSetting(const ImPushSetting& setting) {
    // Shared by the success and error paths. A refused change also needs the rebuild: a switch the
    // user has just flipped must return to the stored state.
    const auto answered = [this] {
        isUpdate_ = true;
        refreshData();
    };
    requests().call(
        &ImPushService::updateSetting, noDisturbPushService(), setting,
        whenDone(answered).withHud().toastOnError("免打扰设置更新失败").onError([answered](const ImError&) {
            answered();
        }));
}

}  // namespace parlivo
