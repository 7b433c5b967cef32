/*
 * Lets the user edit one alias and sends it to the user service. The user's record is read once at
 * construction and its alias copied into alias_, which then follows each text change; the table
 * row is built from alias_ as well. Edits are checked as they are made and the length again on
 * "完成", which writes the alias into the held record and sends that whole record. The screen closes
 * only when the call succeeds.
 */
#include "messaging/contacts/card/KOVAAliasSettingViewController.h"

#include <utility>

#include "messaging/views/settingcells/EditorTable.h"
#include "messaging/views/settingcells/KOVATextSettingCell.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextInput.h"

namespace parlivo {

namespace {

constexpr double kAliasToastSeconds = 2.0;

}  // namespace

// The record is a copy taken now and may be empty when the client doesn't know the id. Later
// changes to the user are not picked up here.
KOVAAliasSettingViewController::KOVAAliasSettingViewController(const std::string& userId)
    : user_(ImClient::instance()->userService()->userInfo(userId)) {}

std::shared_ptr<KOVAAliasSettingViewController> KOVAAliasSettingViewController::initWithUserId(
    const std::string& userId) {
    return std::make_shared<KOVAAliasSettingViewController>(userId);
}

KOVAAliasSettingViewController::~KOVAAliasSettingViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVAAliasSettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto done = ui::BarButtonItem::withTitle_style_target_action(
        localizedString("完成"), ui::BarButtonItem::Style::Done, weak_from_this(),
        [this](ui::BarButtonItem&) { onDone(); });
    done->barView()->setTintColor(ui::Color::blackColor());
    navigationItem()->setRightBarButtonItem(done);
    setTitle(localizedString("备注名"));
    alias_ = user_ ? user_->alias : std::string();
    // The row data has to exist before the table is made, because the table's callback hands out
    // data_.
    buildData();
    auto table = EditorTable::make(*this, weakCallback(weak_from_this(), [this] { return data_; }));
    delegator_ = std::move(table.delegator);
    tableView_ = std::move(table.tableView);
    // No sender is named, since the text field sits inside a cell that the table creates itself.
    // The handler takes any text field's change and reads the whole text from it.
    NotificationCenter::defaultCenter().addObserver(
        weak_from_this(), ui::kTextFieldTextDidChangeNotification, nullptr,
        [this](const Notification& notification) {
            if (const auto* field = notification.objectAs<std::shared_ptr<ui::TextField>>()) {
                onTextFieldChanged(**field);
            }
        });
}

// The keyboard opens on the alias field as soon as the screen shows.
void KOVAAliasSettingViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Layout is forced first so that the cells exist; without them the loop below could find no
    // field to focus.
    tableView_->layoutIfNeeded();
    for (const auto& cell : tableView_->visibleCells()) {
        for (const auto& subview : cell->subviews()) {
            if (const auto field = std::dynamic_pointer_cast<ui::TextField>(subview)) {
                field->becomeFirstResponder();
                return;
            }
        }
    }
}

// The row was built from the alias as stored: redrawn from it, the field would show that while
// "完成" sends what was typed.
void KOVAAliasSettingViewController::didRotateFromInterfaceOrientation(int) {
    buildData();
    tableView_->reloadData();
}

// Makes one section with one row. The row gets a copy of alias_, so typing afterwards doesn't
// alter data_ until this runs again.
void KOVAAliasSettingViewController::buildData() {
    const Value sections = Value::array(
        {{{"headerTitle", ""},
          {"row", Value::array(
                      {{{"cellClass", "KOVATextSettingCell"}, {"rowHeight", 50}, {"extraInfo", alias_}}})}}});
    data_ = ChatKitTableSection::sectionsWithData(sections);
}

bool KOVAAliasSettingViewController::textField_shouldChangeCharactersInRange_replacementString(
    ui::TextField& textField, ui::Range range, const std::string& string) {
    // Pure deletions skip the length check, so an alias stored with more than 16 units can still
    // be shortened step by step.
    if (string.empty() && range.length > 0) {
        return true;
    }
    // Length after the edit: current text, less the replaced range, plus the new text. With 10
    // units, replacing 3 by 9 gives 16 and passes; replacing 3 by 10 gives 17 and is refused. An
    // emoji outside the basic plane counts as 2.
    const auto length = static_cast<std::int64_t>(text::utf16Length(textField.text()) - range.length +
                                                  text::utf16Length(string));
    return inputLimit_ == 0 || length <= inputLimit_;
}

void KOVAAliasSettingViewController::onTextFieldChanged(const ui::TextField& textField) {
    alias_ = textField.text();
}

// Without a record of the user there is nothing to give the alias to: nothing is sent.
void KOVAAliasSettingViewController::onDone() {
    view()->endEditing(true);
    // The stored alias can be too long without any edit, so the length is checked again before
    // sending. An empty alias passes and is sent as such.
    if (static_cast<std::int64_t>(text::utf16Length(alias_)) > inputLimit_) {
        requests().toast(localizedString("备注名过长"), ToastPlace::Centre, kAliasToastSeconds);
        return;
    }
    const std::string failure = localizedString("备注名设置失败，请重试");
    if (!user_) {
        requests().toast(failure, ToastPlace::Centre, kAliasToastSeconds);
        return;
    }
    // Only the local copy changes here; updateUser carries it to the service. After a failure the
    // screen stays open with the typed text, so "完成" can be pressed again.
    user_->alias = alias_;
    requests().call(&ImUserService::updateUser, ImClient::instance()->userService(), *user_,
                    whenDone([this] {
                        if (const auto navigation = navigationController()) {
                            navigation->popViewControllerAnimated(true);
                        }
                    })
                        .withHud()
                        .toastOnSuccess(localizedString("备注名设置成功"))
                        .toastOnError(failure));
}

}  // namespace parlivo
