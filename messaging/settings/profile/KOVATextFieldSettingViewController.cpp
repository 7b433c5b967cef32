/*
 * Runs a one-field editor whose wording, limit and profile field all come from setting_. The
 * stored value is read once on load into fieldText_, which then follows the typing through
 * text-change notices and is what "完成" checks and sends. The limit is applied twice, per edit in
 * the delegate method and again in onDone. After a successful send, onSent leaves the screen and
 * shows the toast where the setting asks for it.
 */
#include "messaging/settings/profile/KOVATextFieldSettingViewController.h"

#include <map>

#include "foundation/MessagingCallHandling.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextInput.h"

namespace parlivo {

namespace {

constexpr double kTextEditorToastSeconds = 2.0;

}  // namespace

KOVATextFieldSettingViewController::~KOVATextFieldSettingViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVATextFieldSettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setUpNav();
    const auto info = kovaMyUserInfo();
    // Must come before buildData, which copies fieldText_ into the row. Without an own profile the
    // field starts empty.
    fieldText_ = info ? setting_.read(*info) : std::string();
    buildData();
    table_ = EditorTable::make(*this, weakCallback(weak_from_this(), [this] { return data_; }));
    NotificationCenter::defaultCenter().addObserver(
        weak_from_this(), ui::kTextFieldTextDidChangeNotification, nullptr,
        [this](const Notification& notice) {
            // Typed text reaches fieldText_ only here; data_ is not rebuilt on each change and
            // keeps the older text until buildData runs again.
            if (const auto* field = notice.objectAs<std::shared_ptr<ui::TextField>>()) {
                fieldText_ = (*field)->text();
            }
        });
}

void KOVATextFieldSettingViewController::setUpNav() {
    setTitle(setting_.title);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "完成", ui::BarButtonItem::Style::Done, weak_from_this(), [this](ui::BarButtonItem&) { onDone(); }));
}

void KOVATextFieldSettingViewController::buildData() {
    Value section = {
        {"headerTitle", ""},
        {"row", Value::array(
                    {{{"extraInfo", fieldText_}, {"cellClass", "KOVATextSettingCell"}, {"rowHeight", 50}}})}};
    // The key is left out altogether when there is no footer, rather than set to an empty text.
    if (setting_.footer) {
        section["footerTitle"] = *setting_.footer;
    }
    data_ = ChatKitTableSection::sectionsWithData(Value::array({section}));
}

// The keyboard opens on the field as soon as the editor shows (a field edits only in a window).
void KOVATextFieldSettingViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Only the first appearance takes the focus, so coming back to the editor does not force the
    // keyboard open again.
    if (!focused_) {
        focused_ = true;
        focusField();
    }
}

void KOVATextFieldSettingViewController::focusField() {
    // Cells exist only after a layout pass; without it visibleCells could still be empty here and
    // no field would be found.
    table_.tableView->layoutIfNeeded();
    for (const auto& cell : table_.tableView->visibleCells()) {
        for (const auto& subview : cell->subviews()) {
            if (const auto field = std::dynamic_pointer_cast<ui::TextField>(subview)) {
                field->becomeFirstResponder();
                return;
            }
        }
    }
}

// A deletion always goes through; anything else only when the whole result fits.
bool KOVATextFieldSettingViewController::textField_shouldChangeCharactersInRange_replacementString(
    ui::TextField& textField, ui::Range range, const std::string& string) {
    if (range.length > 0 && string.empty()) {
        return true;
    }
    const auto length = text::utf16Length(textField.text());
    // Lengths are unsigned, so a range longer than the text is held at 0 instead of wrapping to a
    // huge number. With a limit of 13, replacing 2 of 12 units by 3 gives 10 + 3 = 13 and passes;
    // 4 new units give 14 and the whole edit is refused.
    const auto kept = length > range.length ? length - range.length : 0;
    return kept + text::utf16Length(string) <= setting_.inputLimit;
}

void KOVATextFieldSettingViewController::onDone() {
    view()->endEditing(true);
    if (setting_.emptyRefusal && fieldText_.empty()) {
        requests().toast(*setting_.emptyRefusal, ToastPlace::Centre, kTextEditorToastSeconds);
        return;
    }
    // Still needed after the per-edit check: a stored value may already exceed the limit, and
    // deletions pass at any length. With a limit of 30, a text of 40 units cut to 35 is stopped
    // here.
    if (text::utf16Length(fieldText_) > setting_.inputLimit) {
        requests().toast(setting_.tooLongToast, ToastPlace::Centre, kTextEditorToastSeconds);
        return;
    }
    requests().call(&ImUserService::updateMyUserInfo, ImClient::instance()->userService(),
                    std::map<int, Value>{{setting_.tag, fieldText_}},
                    whenDone([this] { onSent(); }).withHud().toastOnError(setting_.failureToast));
}

// Rebuilt first: the row's text is the one stored when the editor opened, and a reload from it
// would show that while "完成" sends the edited one.
void KOVATextFieldSettingViewController::didRotateFromInterfaceOrientation(int) {
    buildData();
    table_.tableView->reloadData();
}

void KOVATextFieldSettingViewController::onSent() {
    // Fetched before the pop, because the two later toast places need it once the editor has left
    // the stack. Without a navigation controller only the EditorView toast can show.
    const auto navigation = navigationController();
    if (setting_.successToastPlace == KOVATextFieldSetting::SuccessToastPlace::EditorView) {
        requests().toast(setting_.successToast, ToastPlace::Centre, kTextEditorToastSeconds);
    }
    if (!navigation) {
        return;
    }
    navigation->popViewControllerAnimated(true);
    // Once the editor has left the stack: over the stack, or over the screen it went back to.
    if (setting_.successToastPlace == KOVATextFieldSetting::SuccessToastPlace::NavigationView) {
        showScreenToast(*navigation, setting_.successToast, ToastPlace::Centre, kTextEditorToastSeconds);
    } else if (setting_.successToastPlace == KOVATextFieldSetting::SuccessToastPlace::TopScreenView) {
        if (const auto top = navigation->topViewController()) {
            showScreenToast(*top, setting_.successToast, ToastPlace::Centre, kTextEditorToastSeconds);
        }
    }
}

}  // namespace parlivo
