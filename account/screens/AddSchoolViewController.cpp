/*
 * Lays out a form with the chosen area in the table's header, three text rows below it and a
 * button in the footer. The controller is both delegate and data source of the table, and keeps
 * each row's field as the row is built. Changing the area opens a picker over the navigation
 * controller, whose answer updates the label and the code together.
 */
#include "account/screens/AddSchoolViewController.h"

#include "account/AccountTable.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace parlivo {

void AddSchoolViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("添加学校");
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    const double width = ui::Screen::mainScreen().bounds().size.width;
    const auto self = sharedAs<AddSchoolViewController>();
    auto table = AccountTable::create(view()->bounds(), self, self);
    // Undoes the negative top inset of the shared table, which would otherwise pull the area
    // header up out of sight.
    table->setContentInset({});
    table->setKeyboardDismissMode(ui::TableView::KeyboardDismissMode::OnDrag);
    table->setTableHeaderView(header(width));
    table->setTableFooterView(footer(width));
    view()->addSubview(table);
}

std::shared_ptr<ui::View> AddSchoolViewController::header(double width) {
    auto header = ui::View::create({0, 0, width, 40});
    areaLabel_ = ui::Label::create({15, 0, 200, 40});
    areaLabel_->setFont(ui::Font::systemFontOfSize(14));
    // The area is read once, when the header is built; later choices go straight to the label and
    // leave area_ as it was.
    areaLabel_->setText(area_.empty() ? "请选择" : area_);
    header->addSubview(areaLabel_);
    auto change = ui::Control::create({width - 120, 0, 150, 40});
    auto changeLabel = ui::Label::create({27, 0, 70, 40});
    changeLabel->setText("切换地区");
    changeLabel->setFont(ui::Font::systemFontOfSize(14));
    change->addSubview(changeLabel);
    auto icon = ui::ImageView::create({0, 11, 18, 18});
    icon->setImage(ui::Image::imageNamed("icon-gps"));
    change->addSubview(icon);
    // The control gets a weak reference and a plain pointer, so it does not keep the controller
    // that owns it alive.
    change->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { changeArea(); });
    header->addSubview(change);
    // Starting at 38 and 2 high, the line ends exactly at the header's height of 40.
    auto line = ui::View::create({0, 38, width, 2});
    line->setBackgroundColor(UIColorHex::colorWithHexString("2185d5"));
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::View> AddSchoolViewController::footer(double width) {
    auto footer = ui::View::create({0, 0, width, 80});
    auto button = ui::Button::create({10, 10, width - 20, 36});
    button->setTitle_forState("添加学校", ui::ControlStateNormal);
    button->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    const ui::EdgeInsets caps{0, 6, 0, 6};
    button->setBackgroundImage_forState(
        ui::Image::imageNamed("nextbtn_normal")->resizableImageWithCapInsets(caps), ui::ControlStateNormal);
    button->setBackgroundImage_forState(
        ui::Image::imageNamed("nextbtn_pressed")->resizableImageWithCapInsets(caps),
        ui::ControlStateHighlighted);
    button->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { confirm(); });
    footer->addSubview(button);
    return footer;
}

void AddSchoolViewController::changeArea() {
    view()->endEditing(true);
    // The picker is built on first use and kept, so reopening it shows the same view again.
    if (!picker_) {
        picker_ = ui::make<AreaPickerView>(ui::Screen::mainScreen().bounds());
        picker_->limitBtn()->setHidden(true);
    }
    picker_->setPickCompleted(
        weakCallback(weak_from_this(), [this](const std::string& code, const std::string& area) {
            // Name and code are taken only as a pair; if either is empty the earlier choice stays,
            // so the label and countryCode_ cannot drift apart.
            if (!code.empty() && !area.empty()) {
                areaLabel_->setText(area);
                countryCode_ = code;
            }
        }));
    // The picker is sized to the whole screen while this view starts below the navigation bar, so
    // it is laid over the navigation controller's view.
    if (const auto navigation = navigationController()) {
        navigation->view()->addSubview(picker_);
    }
}

int AddSchoolViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return 3;
}

std::optional<double> AddSchoolViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath&) {
    return 44;
}

std::shared_ptr<ui::TableViewCell> AddSchoolViewController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    static const char* const names[] = {"学校名称：", "真实姓名：", "手        机："};
    static const char* const placeholders[] = {"请输入学校名称", "请输入真实姓名", "请输入联系手机"};
    // The names, placeholders and field members share the row as index, so a new row needs an
    // entry in all three and a higher row count.
    std::shared_ptr<ui::TextField>* fields[] = {&schoolTextField_, &nameTextField_, &phoneTextField_};
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto cell = AccountTable::plainCell();
    auto field = AccountTable::addFieldRow(*cell, names[row], placeholders[row], 0,
                                           sharedAs<AddSchoolViewController>());
    // As built: the full-name field hides what is typed.
    field->setSecureTextEntry(row == 1);
    *fields[row] = field;
    return cell;
}

}  // namespace parlivo
