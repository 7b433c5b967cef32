/*
 * Runs a one-field editor whose wording and checks depend on editInfoType_. The opener sets the
 * type and the callback before the view loads, because layoutView picks the title and placeholder
 * from the type only once. The confirm button then checks the text against the same type, passes
 * it to the callback and pops the screen. A failed check leaves the screen open with the text in
 * place.
 */
#include "account/screens/EditViewController.h"

#include "foundation/text/NSStringValid.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UITextFieldCreation.h"
#include "platform/core/Text.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

// These values are positions in the table inside kindOf; moving an entry there means changing them
// too.
constexpr std::uint64_t kQq = 2;
constexpr std::uint64_t kCertificateNumber = 5;
constexpr std::size_t kCertificateNumberLimit = 20;

struct Kind {
    const char* title;
    const char* placeholder;
};

// Looks the type up by position, so type 2 gives "更改QQ号". A type of 6 or more falls outside the
// table and gets two empty strings instead of reading past its end.
Kind kindOf(std::uint64_t type) {
    static const Kind kinds[] = {
        {"更改昵称", "昵称长度为1-32位"}, {"更改姓名", "真实姓名长度为1-50位"},
        {"更改QQ号", "输入QQ号"},         {"更改微信号", "输入微信号"},
        {"姓名", "请输入姓名"},           {"更改证件号", "证件号长度为1-20位"},
    };
    return type < std::size(kinds) ? kinds[type] : Kind{"", ""};
}

}  // namespace

void EditViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "确定", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { confirm(); }));
    layoutView();
}

void EditViewController::layoutView() {
    const Kind kind = kindOf(editInfoType_);
    // An unknown type has an empty title here, and the title set so far, if any, is left alone.
    if (*kind.title) {
        setTitle(kind.title);
    }
    const double width = ui::Screen::mainScreen().bounds().size.width;
    textField_ = UITextFieldCreation::
        createTextFieldWithFrame_backgroundColor_borderStyle_placeholder_text_textColor_font_textalignment(
            {15, 30, width - 30, 44}, ui::Color::clearColor(), ui::TextField::BorderStyle::None,
            kind.placeholder, "", ui::Color::darkGrayColor(), ui::Font::systemFontOfSize(14),
            ui::TextAlignment::Left);
    view()->addSubview(textField_);
    // Sits right under the field, which ends at 30 + 44 = 74, and reaches 5 points further on each
    // side.
    auto line = ui::View::create({10, 74, width - 20, 1});
    line->setBackgroundColor(UIColorHex::colorWithHexString("2185d5"));
    view()->addSubview(line);
}

// The keyboard is up as soon as the screen shows (a field takes it only once in the window).
void EditViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    textField_->becomeFirstResponder();
}

void EditViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    view()->endEditing(true);
}

void EditViewController::confirm() {
    const std::string text = textField_ ? textField_->text() : "";
    // Confirming an empty field does nothing: no tip, no callback and no pop.
    if (text.empty()) {
        return;
    }
    if (editInfoType_ == kQq && !NSStringValid::validateNumber(text)) {
        showFailedTips("qq号码只能包含数字！");
        return;
    }
    // The length is counted in UTF-16 units: 20 pass and 21 are refused. Kinds other than this one
    // and the QQ number accept any text that isn't empty.
    if (editInfoType_ == kCertificateNumber && text::utf16Length(text) > kCertificateNumberLimit) {
        showFailedTips("证件号码不能超出20位");
        return;
    }
    // An opener that set no callback gets nothing; the screen still closes.
    if (editCompleted_) {
        editCompleted_(text);
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

}  // namespace parlivo
