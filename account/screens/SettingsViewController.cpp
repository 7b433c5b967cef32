/*
 * Shows a fixed two-row settings table and opens a screen for the tapped row. The `kRows` array
 * supplies the row count, titles and icons, while the tap handler picks the target by row number,
 * so the array's order and that handler must change together. The second row opens its screen only
 * if the local store has books for the current user.
 */
#include "account/screens/SettingsViewController.h"

#include "account/screens/ClearCacheViewController.h"
#include "download/screens/DownloadRecordViewController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIImageViewCreation.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UITableViewCreation.h"
#include "library/ModelBookStoreUser.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {
namespace {

// Shared by the row height and the title label, so the title stays vertically centred if the
// height changes. The icon and arrow use fixed offsets worked out for 44 and would need new ones.
constexpr double kSettingsRowHeight = 44;

// Holds plain pointers, which works because the entries below are compile-time constants that last
// as long as the program.
struct SettingsRow {
    const char* title;
    const char* image;
};
constexpr SettingsRow kRows[] = {{"下载记录", ui::bundleImageName("ic_xxjl")},
                                 {"清除缓存", ui::bundleImageName("ic_menu_clear")}};

}  // namespace

void SettingsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("设置");
    setStanderNavBar();
    setStanderBackButton();

    const auto self = sharedAs<SettingsViewController>();
    tableView_ = UITableViewCreation::
        createTableViewWithFrame_style_backgroundColor_delegate_dataSource_separatorColor_separatorInset(
            view()->frame(), ui::TableViewStyle::Grouped, UIColorHex::colorWithHex_alpha(0xF9F9F9, 1), self,
            self, UIColorHex::colorWithHexString("e6e6e6"), {});
    tableView_->setBounces(false);
    // The negative top inset moves the content up by 25 points, taking back part of the blank band
    // a grouped table leaves above its first section.
    tableView_->setContentInset({-25, 0, 0, 0});
    view()->addSubview(tableView_);
}

// Counting the array itself keeps the unchecked `kRows[indexPath.row]` lookup in the cell method
// within range; a new entry shows up with no change here.
int SettingsViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(std::size(kRows));
}

std::shared_ptr<ui::TableViewCell> SettingsViewController::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    const SettingsRow& row = kRows[indexPath.row];
    // A new cell is built on each call, so the subviews added below never pile up on a reused one.
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    const auto& content = cell->contentView();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // Centred by hand: 16 above, 12 high and 16 below make 44. On a 375-point screen the arrow
    // runs from x 350 to 356, leaving 19 points at the right.
    auto arrow = ui::ImageView::create({width - 25, 16, 6, 12});
    arrow->setImage(ui::Image::imageNamed("text_right"));
    content->addSubview(arrow);
    // Centred the same way, 12 + 20 + 12 = 44. The icon ends at x 32, so the title below starts at
    // 42.
    auto icon = ui::ImageView::create({12, 12, 20, 20});
    icon->setImage(ui::Image::imageNamed(row.image));
    content->addSubview(icon);
    content->addSubview(
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {icon->frame().maxX() + 10, 0, 100, kSettingsRowHeight}, std::nullopt,
            UIColorHex::colorWithHexString("333333"), ui::Font::systemFontOfSize(15), ui::TextAlignment::Left,
            row.title));
    return cell;
}

std::optional<double> SettingsViewController::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath&) {
    return kSettingsRowHeight;
}

void SettingsViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                               const ui::IndexPath& indexPath) {
    // Done before the branches, so the highlight fades even when the tap ends in a tip instead of
    // a new screen.
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    const auto navigation = navigationController();
    // Row 0 is the first entry of `kRows`; any other row falls through to the cache branch.
    // Reordering the array without changing this test would open the wrong screen.
    if (indexPath.row == 0) {
        if (navigation) {
            navigation->pushViewController_animated(std::make_shared<DownloadRecordViewController>(), true);
        }
        return;
    }
    // Looked up at each tap rather than once at load, so books added or removed while the screen
    // is up count. An empty result shows the tip and opens nothing.
    if (ModelBookStoreUser::selectByProperty_propertyValue("userId", ConfigGlobal::loginUserId()).empty()) {
        showFailedTips("您的书架还没有图书");
        return;
    }
    if (navigation) {
        navigation->pushViewController_animated(std::make_shared<ClearCacheViewController>(), true);
    }
}

}  // namespace parlivo
