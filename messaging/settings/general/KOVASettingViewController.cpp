/*
 * Runs the messaging settings screen: a grouped table driven by data, with a version line below
 * it. buildData turns the signed-in user, the notification permission and the no-disturb setting
 * into the sections in data_. The table's delegator reads data_ through a callback and hands a
 * tapped row's action name back to the screen. Notices of change and the no-disturb screen come
 * back to refreshData, which rebuilds data_ before reloading, while other events only redraw what
 * is there.
 */
#include "messaging/settings/general/KOVASettingViewController.h"

#include <algorithm>
#include <cstdio>

#include "foundation/AppServices.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "messaging/log/KOVALogUploader.h"
#include "messaging/managers/KOVALogManager.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/settings/KOVAAboutViewController.h"
#include "messaging/settings/nodisturb/KOVANoDisturbSettingViewController.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "messaging/views/settingcells/SettingCellClasses.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/core/MainBundle.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImPushService.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/widgets/BlockAlert.h"

namespace parlivo {

namespace {

// These names tie a row made in buildData to its branch in the action handler, so both sides must
// use the same constant.
constexpr const char* kSettingPortraitAction = "onActionTouchPortrait:";
constexpr const char* kSettingNoDisturbAction = "onActionNoDisturbingSetting:";
constexpr const char* kSettingCleanAction = "onTouchCleanAllChatRecord:";
// Height of the strip at the bottom that holds the version line; the table gives up the same
// amount.
constexpr double kSettingVersionHeight = 30;
// The log upload's toasts show for 3 s.
constexpr double kLogUploadToastSeconds = 3.0;

// A value with no characters reads as the null marker, which the cell leaves alone.
Value settingTextOrNull(const std::string& text) {
    return text.empty() ? Value() : Value(text);
}

// Pads both parts to two digits: 7 and 5 become 07:05. The buffer has room for any two int values.
std::string settingTime(int hour, int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

// Describes the quiet period, for example 22:00到07:30. The times are printed as stored, so an end
// earlier than the start simply reads that way.
std::string settingNoDisturbDetail() {
    const auto setting = ImClient::instance()->pushService()->currentSetting();
    if (!setting.noDisturbing) {
        return "未开启";
    }
    return settingTime(setting.noDisturbingStartH, setting.noDisturbingStartM) + "到" +
           settingTime(setting.noDisturbingEndH, setting.noDisturbingEndM);
}

std::string settingAlertFooter() {
    const auto name = MainBundle::objectForInfoDictionaryKey("CFBundleDisplayName");
    return "在iPhone的“设置- 通知中心”功能，找到应用程序“" + name + "”，可以更改" + name + "新消息提醒设置";
}

// Wraps a single row as a section of its own with an empty header. Without a footer argument the
// footer text is empty too.
Value settingSection(Value row, const std::string& footer = {}) {
    return Value{{"headerTitle", ""}, {"row", Value::array({std::move(row)})}, {"footerTitle", footer}};
}

}  // namespace

// Undoes the registrations of viewDidLoad. The weak pointer is empty when the screen listened to
// notices instead of the user service, or when that service is already gone, and then only the
// notification centre is told.
KOVASettingViewController::~KOVASettingViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (const auto service = observedUserService_.lock()) {
        service->removeObserver(this);
    }
}

void KOVASettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("设置");
    // Has to come before the table is filled, because the account row asks for its cell by class
    // name.
    registerSettingCellClasses();

    const auto bounds = view()->bounds();
    // The table takes the height above the version line: with a view 568 high, it gets 538 and the
    // label starts at 538.
    tableView_ = ui::TableView::create({0, 0, bounds.width(), bounds.height() - kSettingVersionHeight},
                                       ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view()->addSubview(tableView_);
    versionLabel_ = ui::make<ui::Label>(
        ui::Rect{0, bounds.height() - kSettingVersionHeight, bounds.width(), kSettingVersionHeight});
    // A flexible top margin with a fixed height keeps the label on the bottom edge, while the
    // table above absorbs changes in height.
    versionLabel_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    versionLabel_->setTextAlignment(ui::TextAlignment::Center);
    versionLabel_->setText("版本号:" + MainBundle::objectForInfoDictionaryKey("CFBundleVersion") +
                           "  SDK版本:" + ImClient::sdkVersion());
    view()->addSubview(versionLabel_);

    // Comes before the delegator is attached, so that the table's first questions find finished
    // sections.
    buildData();
    // The delegator asks for data_ through a callback instead of being given one set of sections,
    // so buildData can replace them without a new delegator.
    delegator_ = ChatKitTable::initWithTableData(weakCallback(weak_from_this(), [this] { return data_; }));
    // Receives the action name of the tapped row. A name that matches no branch does nothing.
    delegator_->setActionHandler(
        weakCallback(weak_from_this(), [this](const std::string& action, ui::TableViewCell&) {
            if (action == kSettingPortraitAction) {
                // The application may supply no profile screen, in which case the tap has no
                // effect.
                if (auto screen = AppServices::makeUserInfoSettingController()) {
                    navigationController()->pushViewController_animated(std::move(screen), true);
                }
            } else if (action == kSettingNoDisturbAction) {
                onActionNoDisturbingSetting();
            } else if (action == kSettingCleanAction) {
                onTouchCleanAllChatRecord();
            }
        }));
    tableView_->setDelegate(delegator_);
    tableView_->setDataSource(delegator_);

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(weak_from_this(), kKOVACustomNotificationCountChanged, nullptr,
                       [this](const Notification&) { onCustomNotifyChanged(); });
    // Exactly one source of user changes is registered: the user service when ChatKit hosts the
    // user infos, and ChatKit's own notice otherwise. Registering both could redraw twice for one
    // change.
    if (ChatKit::shared().hostUserInfos()) {
        const auto service = ImClient::instance()->userService();
        service->addObserver(std::static_pointer_cast<ImUserObserver>(sharedAs<KOVASettingViewController>()));
        // Remembered so that the destructor unregisters from the very service used here.
        observedUserService_ = service;
    } else {
        center.addObserver(
            weak_from_this(), kChatKitUserInfoUpdatedNotice, nullptr,
            [this](const Notification& notification) { onUserInfoHasUpdatedNotification(notification); });
    }
}

// Replaces data_ with four sections of one row each: account, alerts, no-disturb and clearing the
// records. It changes only the data; the table shows it after a reload.
void KOVASettingViewController::buildData() {
    // There may be no signed-in user. The three texts below then become null markers through
    // settingTextOrNull.
    const auto user = ConfigGlobal::loginUser();
    const Value account{{"title", settingTextOrNull(user ? user->userFullName() : "")},
                        {"detailTitle", settingTextOrNull(user ? user->userName() : "")},
                        {"extraInfo", settingTextOrNull(user ? user->userAvatar() : "")},
                        {"cellClass", "AppUserSettingCell"},
                        {"rowHeight", 100},
                        {"action", kSettingPortraitAction},
                        {"accessory", true}};
    // Zero means that no kind of notification is allowed, which the row shows as switched off. The
    // row has no action, so its footer tells the user where to change it.
    const int allowed = ui::Application::sharedApplication().allowedNotificationTypes();
    const Value alerts{{"title", "消息提醒"}, {"detailTitle", allowed == 0 ? "未开启" : "已开启"}};
    const Value noDisturb{{"title", "免打扰"},
                          {"detailTitle", settingNoDisturbDetail()},
                          {"action", kSettingNoDisturbAction},
                          {"accessory", true}};
    const Value clean{{"title", "清空所有聊天记录"}, {"action", kSettingCleanAction}};
    data_ = ChatKitTableSection::sectionsWithData(
        Value::array({settingSection(account), settingSection(alerts, settingAlertFooter()),
                      settingSection(noDisturb), settingSection(clean)}));
}

// Use this when a value shown in the table may have changed: a reload alone would draw the
// sections built earlier.
void KOVASettingViewController::refreshData() {
    buildData();
    tableView_->reloadData();
}

void KOVASettingViewController::onActionNoDisturbingSetting() {
    auto screen = std::make_shared<KOVANoDisturbSettingViewController>();
    // The pushed screen calls this back so that the period shown here matches a new setting. The
    // weak pointer keeps the handler from holding this screen alive.
    screen->setHandler(weakCallback(weak_from_this(), [this] { refreshData(); }));
    navigationController()->pushViewController_animated(screen, true);
}

// Asks first, because the deletion covers every conversation and not just the messages in one.
void KOVASettingViewController::onTouchCleanAllChatRecord() {
    BlockAlert::showWithTitle(
        "", "确定清空所有聊天记录？", "取消", {"确定"},
        weakCallback(weak_from_this(), [this](ui::AlertView& alert, int index) {
            // Compares with the alert's own cancel index instead of assuming a position; any other
            // button confirms.
            if (index == alert.cancelButtonIndex()) {
                return;
            }
            // removeSession asks for the conversations themselves to go along with their messages.
            ImClient::instance()->conversationService()->deleteAllMessages({.removeSession = true});
            requests().toast("消息已删除");
        }));
}

// Offers three views of configuration and logs. The cases below follow the order of the button
// list, so a reordered list needs reordered cases.
void KOVASettingViewController::onTouchShowLog() {
    auto sheet = ui::ActionSheet::create("查看日志", {}, "取消", std::nullopt,
                                         {"查看 DEMO 配置", "查看 SDK 日志", "查看 Demo 日志"});
    UIActionSheetKOVABlock::showInView_completionHandler(sheet, view(),
                                                         requests().callback([this](int index) {
                                                             switch (index) {
                                                                 case 0:
                                                                     showDemoConfig();
                                                                     break;
                                                                 case 1:
                                                                     showSDKLog();
                                                                     break;
                                                                 case 2:
                                                                     showDemoLog();
                                                                     break;
                                                                 // Takes the cancel button and any other index
                                                                 // outside 0 to 2.
                                                                 default:
                                                                     break;
                                                             }
                                                         }));
}

void KOVASettingViewController::presentLogViewer(std::shared_ptr<ui::ViewController> viewer) {
    presentViewController_animated_completion(viewer, true, nullptr);
}

void KOVASettingViewController::showDemoConfig() {
    presentLogViewer(KOVALogManager::demoConfigViewController());
}

void KOVASettingViewController::showSDKLog() {
    presentLogViewer(KOVALogManager::sdkLogViewController());
}

void KOVASettingViewController::showDemoLog() {
    presentLogViewer(KOVALogManager::sharedManager()->demoLogViewController());
}

// The address goes to the pasteboard even when the screen has gone; only the toasts need it.
void KOVASettingViewController::onTouchUploadLog() {
    // Made on the first upload and reused by later ones.
    if (!logUploader_) {
        logUploader_ = std::make_shared<KOVALogUploader>();
    }
    // The lambda holds its own reference to the uploader and not to the screen, so an upload under
    // way can finish after the screen is destroyed.
    requests().call(
        [uploader = logUploader_](const KOVALogUploader::Completion& completion) {
            uploader->upload([completion](const std::string& url, const std::optional<ImError>& error) {
                // Both tests are needed: the pasteboard keeps its old content unless there is an
                // address and no error.
                if (!url.empty() && !error) {
                    ui::Pasteboard::generalPasteboard()->setString(url);
                }
                // Called on success and failure alike, because the progress display and the toasts
                // set up below hang on it.
                completion(url, error);
            });
        },
        whenDone()
            .withHud()
            .toastOnSuccess("上传日志成功,URL已复制到剪切板中", ToastPlace::Centre, kLogUploadToastSeconds)
            .toastOnError("上传日志失败", ToastPlace::Centre, kLogUploadToastSeconds));
}

void KOVASettingViewController::onTouchCustomNotify() {
    messagingRoutes().openCustomNotifications(*this);
}

void KOVASettingViewController::onTouchAbout() {
    navigationController()->pushViewController_animated(std::make_shared<KOVAAboutViewController>(), true);
}

// Signed out or not, the application finishes the log-out.
void KOVASettingViewController::logoutCurrentAccount() {
    auto alert = ui::AlertView::create("退出当前帐号？", "", {}, "取消", {"确定"});
    // Captures nothing from the screen, so the log-out can finish without it. Index 1 is the
    // confirm button.
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(alert, [](int index) {
        if (index != 1) {
            return;
        }
        ImClient::instance()->loginService()->logout([](const std::optional<ImError>&) {
            // Posted from the log-out's own callback, so listeners hear of it only after the
            // service has answered.
            NotificationCenter::defaultCenter().post("KOVANotificationLogout");
        });
    });
}

void KOVASettingViewController::onCustomNotifyChanged() {
    refreshData();
}

// Rotation changes the layout and none of the values, so the existing data_ is drawn again.
void KOVASettingViewController::didRotateFromInterfaceOrientation(int) {
    tableView_->reloadData();
}

void KOVASettingViewController::onUserInfoChanged(const ImUser& user) {
    // The table shows only the signed-in account, so changes to other users are ignored.
    if (user.userId == ImClient::instance()->loginService()->currentAccount()) {
        tableView_->reloadData();
    }
}

void KOVASettingViewController::onUserInfoHasUpdatedNotification(const Notification& notification) {
    // A notice whose payload is not an object, or has no userIds, yields an empty list, and
    // nothing is refreshed.
    const auto& ids = notification.userInfo.is_object()
                          ? notification.userInfo.value("userIds", Value::array())
                          : Value::array();
    const auto account = ImClient::instance()->loginService()->currentAccount();
    // The account is wrapped as a Value so that it compares with the list's elements.
    if (std::find(ids.begin(), ids.end(), Value(account)) != ids.end()) {
        refreshData();
    }
}

}  // namespace parlivo
