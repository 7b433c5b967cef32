/*
 * Builds the settings table from kSettingsRows and sets each control from the shared voice
 * settings when its cell is made. A tap goes to toggleBtn or changeInterval by the kind of
 * control, and the control's tag tells which setting to write. Both write into the shared settings
 * object and then save it. Switching automatic recording also reloads the table, because the
 * record delay row collapses while it is off.
 */
#include "voice/VoiceSettingsViewController.h"

#include <iterator>

#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UISegmentedControlCreation.h"
#include "foundation/views/UITableViewCreation.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "voice/VoiceSettings.h"

namespace parlivo {
namespace {

constexpr double kSettingsRowHeight = 60;
// Position of the record delay row in kSettingsRows. The cell and height methods compare row
// indexes with it, so it must change when the rows are reordered.
constexpr int kRecordIntervalRow = 2;

enum class RowControl { Switch, Segments };

// The tag is unique only within one kind of control: 0 marks both a switch and a delay, and the
// two handlers read it separately.
struct SettingsRow {
    const char* title;
    RowControl control;
    int tag;
};
constexpr SettingsRow kSettingsRows[] = {
    {"显示单词颜色", RowControl::Switch, 0},
    {"自动录音", RowControl::Switch, 1},
    {"自动录音间隔", RowControl::Segments, 0},
    {"上下句切换时长", RowControl::Segments, 1},
};

// The drawer's width: the screen less the part of the voice screen that stays in view.
double drawerWidth() {
    // On a screen 768 wide this gives 648, leaving 120 of the voice screen in view.
    return ui::Screen::mainScreen().bounds().size.width * (1 - 120.0 / 768);
}

// Returns the shared object itself, not a copy, so what is read here includes changes that were
// just made.
ModelVoiceSettings& voiceSettings() {
    return VoiceSettings::sharedSettings()->settings();
}

}  // namespace

void VoiceSettingsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("设置");
    if (const auto navigation = navigationController()) {
        auto& bar = *navigation->navigationBar();
        bar.setBarTintColor(ui::Color::whiteColor());
        auto attributes = bar.titleTextAttributes();
        attributes.foregroundColor = ui::Color::blackColor();
        bar.setTitleTextAttributes(attributes);
    }
    view()->setBackgroundColor(UIColorHex::colorMainBg());

    const auto self = sharedAs<VoiceSettingsViewController>();
    tableView_ = UITableViewCreation::
        createTableViewWithFrame_style_backgroundColor_delegate_dataSource_separatorColor_separatorInset(
            view()->frame(), ui::TableViewStyle::Plain, UIColorHex::colorWithHex_alpha(0xF9F9F9, 1), self,
            self, UIColorHex::colorWithHexString("e6e6e6"), {});
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setBounces(false);
    tableView_->setLayoutMargins({});
    view()->addSubview(tableView_);
}

int VoiceSettingsViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(std::size(kSettingsRows));
}

std::shared_ptr<ui::TableViewCell> VoiceSettingsViewController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // The index is not checked here; it stays in range because the row count comes from the same
    // array.
    const SettingsRow& row = kSettingsRows[indexPath.row];
    const ModelVoiceSettings& settings = voiceSettings();
    // A new cell each time: the rows are few and each holds its own control.
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& content = cell->contentView();
    content->addSubview(
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {20, 0, 160, kSettingsRowHeight}, std::nullopt, ui::Color::blackColor(),
            ui::Font::systemFontOfSize(15), ui::TextAlignment::Left, row.title));

    // Controls are placed from the right edge of the drawer, not from the cell's own width. With a
    // drawer of 648 the switch spans 534 to 602 and the segments 516 to 618. Both are 27 high from
    // 16.5, which centres them at 30 in the 60 high row.
    const double width = drawerWidth();
    // The handlers capture a plain this, so the owner passed along with them is weak and the
    // controls do not keep the controller alive.
    const auto owner = weak_from_this();
    if (row.control == RowControl::Switch) {
        auto button = ui::Button::create({width - 114, 16.5, 68, 27});
        button->setBackgroundImage_forState(ui::Image::imageNamed("关闭"), ui::ControlStateNormal);
        button->setBackgroundImage_forState(ui::Image::imageNamed("打开"), ui::ControlStateSelected);
        button->setTag(row.tag);
        button->setSelected(row.tag == 0 ? settings.wordColor : settings.autoRecord);
        button->addTarget(owner, ui::TouchUpInside,
                          [this](ui::Control& sender) { toggleBtn(static_cast<ui::Button&>(sender)); });
        content->addSubview(button);
    } else {
        // The stored delay is the segment index itself: 0 selects "0.5s", 1 selects "1s" and 2
        // selects "1.5s".
        auto segments = UISegmentedControlCreation::
            createSegmentWithFrame_nameArray_backgroundColor_tintColor_selectedIndex(
                {width - 132, 16.5, 102, 27}, {"0.5s", "1s", "1.5s"}, std::nullopt,
                UIColorHex::colorWithHex_alpha(0x2185D5, 1),
                row.tag == 0 ? settings.recordInterval : settings.contextInterval);
        segments->setTag(row.tag);
        segments->addTarget(owner, ui::ValueChanged, [this](ui::Control& sender) {
            changeInterval(static_cast<ui::SegmentedControl&>(sender));
        });
        content->addSubview(segments);
    }
    // The row stays in the table so that the indexes of the rows after it do not shift. It is
    // hidden here as well as given no height, since its subviews have fixed frames that do not
    // shrink with the cell. The condition must match the one in the height method.
    if (indexPath.row == kRecordIntervalRow && !settings.autoRecord) {
        cell->setHidden(true);
    }
    return cell;
}

std::optional<double> VoiceSettingsViewController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row == kRecordIntervalRow && !voiceSettings().autoRecord) {
        return 0;
    }
    return kSettingsRowHeight;
}

void VoiceSettingsViewController::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&,
                                                                              ui::TableViewCell& cell,
                                                                              const ui::IndexPath&) {
    cell.setLayoutMargins({});
    cell.setPreservesSuperviewLayoutMargins(false);
    cell.setSeparatorInset({});
}

// The button is flipped first, so its selected state is already the new value when it is stored
// and sent on.
void VoiceSettingsViewController::toggleBtn(ui::Button& button) {
    button.setSelected(!button.isSelected());
    const auto shared = VoiceSettings::sharedSettings();
    if (button.tag() == 1) {
        shared->settings().autoRecord = button.isSelected();
        // Must come after the setting is written: the reload asks again for heights and cells, and
        // both read autoRecord to show or collapse the record delay row.
        tableView_->reloadData();
    } else {
        shared->settings().wordColor = button.isSelected();
        // Posted once the shared settings hold the new value, so an observer that reads them
        // instead of the posted bool gets the same answer.
        NotificationCenter::defaultCenter().post(kShowHideWordColorNotification, button.isSelected());
    }
    shared->save();
}

// Stores the chosen index, not a time in seconds; choosing "1.5s" stores 2.
void VoiceSettingsViewController::changeInterval(ui::SegmentedControl& segments) {
    const auto shared = VoiceSettings::sharedSettings();
    if (segments.tag() == 1) {
        shared->settings().contextInterval = segments.selectedSegmentIndex();
    } else {
        shared->settings().recordInterval = segments.selectedSegmentIndex();
    }
    shared->save();
}

}  // namespace parlivo
