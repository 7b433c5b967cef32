/*
 * Builds the right-hand column of a screen for choosing units to delete, and turns taps into
 * selection state. The header has a strip with two independent toggles and, under it, a row that
 * selects or deselects all the unit rows and also carries the delete button. The toggles set flags
 * in the view, while the chosen units live only in the unit table's own selection. Deleting hands
 * the book row and the selected unit rows to a stored handler; nothing is removed here. The header
 * has to be built before the select-all action runs, because that action reads the control the
 * header creates.
 */
#include "account/views/ClearCacheView.h"

#include "download/views/SelectUnitCell.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/ui/ImageView.h"

namespace parlivo {
namespace {

constexpr double kUnitRowHeight = 44;
// Written in unitHeader and looked up in selectAll; it must differ from the tags of the other
// views inside the select-all control.
constexpr int kSelectAllImageTag = 99;

ui::Color lightGrey() {
    return ui::Color::colorWithWhite_alpha(0.9, 1);
}

}  // namespace

std::shared_ptr<ui::View> ClearCacheView::unitHeader(double width) {
    // The 110 is the sum of the two strips: 50 for the kinds and 60 for the select-all row that
    // starts at y 50. Changing one strip means changing the total and the offset too.
    auto header = ui::View::create({0, 0, width, 110});
    auto kinds = ui::View::create({0, 0, width, 50});
    kinds->setBackgroundColor(lightGrey());
    header->addSubview(kinds);
    const auto owner = shared_from_this();
    for (const int tag : {0, 1}) {
        // The buttons are 90 wide with a gap of 10: the first spans x 10 to 100, the second 110 to
        // 200, whatever the header's width.
        auto button = ui::Button::create({tag == 0 ? 10.0 : 110.0, 0, 90, 50});
        button->setImage_forState(ui::Image::imageNamed("check_head"), ui::ControlStateNormal);
        button->setImage_forState(ui::Image::imageNamed("checked_head"), ui::ControlStateSelected);
        button->setImageEdgeInsets({0, 0, 0, 10});
        button->setTitle_forState(tag == 0 ? "课件资源" : "录音数据", ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        button->setTitleColor_forState(ui::Color::blackColor(), ui::ControlStateNormal);
        button->setTag(tag);
        button->addTarget(owner, ui::TouchUpInside,
                          [this](ui::Control& sender) { selectResource(static_cast<ui::Button&>(sender)); });
        kinds->addSubview(button);
    }

    // Kept as a member because selectAll searches it for the mark and does not test it for null. A
    // new call of unitHeader replaces it.
    selectAllControl_ = ui::Control::create({0, 50, width, 60});
    selectAllControl_->addTarget(owner, ui::TouchUpInside, [this](ui::Control&) { selectAll(); });
    header->addSubview(selectAllControl_);
    auto mark = ui::ImageView::create({10, 20, 20, 20});
    mark->setTag(kSelectAllImageTag);
    mark->setImage(ui::Image::imageNamed("checkbox_uncheck"));
    selectAllControl_->addSubview(mark);
    selectAllControl_->addSubview(
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {mark->frame().maxX() + 5, 0, 50, 60}, ui::Color::clearColor(), ui::Color::blackColor(),
            ui::Font::systemFontOfSize(13), ui::TextAlignment::Left, "全选"));
    // This button lies inside the select-all control but has its own action. At a width of 300 it
    // spans x 250 to 290, and 15 above and below centre its height of 30 in the row of 60.
    auto remove = ui::Button::create({width - 50, 15, 40, 30});
    remove->setBackgroundColor(ui::Color::clearColor());
    remove->setTitle_forState("删除", ui::ControlStateNormal);
    remove->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    remove->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    remove->setBackgroundImage_forState(ui::Image::imageNamed("nextbtn_normal"), ui::ControlStateNormal);
    remove->setBackgroundImage_forState(ui::Image::imageNamed("nextbtn_pressed"),
                                        ui::ControlStateHighlighted);
    remove->addTarget(owner, ui::TouchUpInside, [this](ui::Control&) { delete_(); });
    selectAllControl_->addSubview(remove);
    auto line = ui::View::create({0, 59, width, 1});
    line->setBackgroundColor(UIColorHex::colorWithHexString("e6e6e6"));
    selectAllControl_->addSubview(line);
    return header;
}

// The button's own selected state is the source: it is flipped first and then copied to the flag
// its tag picks, 0 for isResourceSelected_ and anything else for isYypcSelected_. Both flags can
// be on at once.
void ClearCacheView::selectResource(ui::Button& button) {
    button.setSelected(!button.isSelected());
    (button.tag() != 0 ? isYypcSelected_ : isResourceSelected_) = button.isSelected();
}

// Only this method flips isAllSelected_, so selecting rows one by one changes neither the flag nor
// the mark. With three units, one tap selects rows 0, 1 and 2 of section 0 and the next deselects
// them; with none, only the mark changes.
void ClearCacheView::selectAll() {
    isAllSelected_ = !isAllSelected_;
    if (const auto mark =
            std::dynamic_pointer_cast<ui::ImageView>(selectAllControl_->viewWithTag(kSelectAllImageTag))) {
        mark->setImage(ui::Image::imageNamed(isAllSelected_ ? "checked" : "checkbox_uncheck"));
    }
    for (int row = 0; row < static_cast<int>(singleBookUnits().size()); ++row) {
        if (isAllSelected_) {
            unitTableView()->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, row}, true,
                                                                          ui::TableViewScrollPosition::None);
        } else {
            unitTableView()->deselectRowAtIndexPath_animated(ui::IndexPath{0, row}, true);
        }
    }
}

// The underscore is needed because delete is a C++ keyword. Without a handler the tap does
// nothing. The two kind flags are not passed on, so a handler that needs them must ask
// isResourceSelected and isYypcSelected, and it must cope with an empty list of rows.
void ClearCacheView::delete_() {
    if (!deleteWithIndexPaths_) {
        return;
    }
    const auto book = booksTableView()->indexPathForSelectedRow();
    deleteWithIndexPaths_(book ? book->row : 0, unitTableView()->indexPathsForSelectedRows());
}

void ClearCacheView::registerUnitCell(ui::TableView& unitTable) {
    unitTable.registerClass_forCellReuseIdentifier<SelectUnitCell>("SelectUnitCell");
}

std::shared_ptr<ui::TableViewCell> ClearCacheView::unitCell(ui::TableView& unitTable,
                                                            const ui::IndexPath& indexPath,
                                                            const ModelBookDownloadEnableModuleUnit& unit) {
    // Unchecked cast: it relies on registerUnitCell using SelectUnitCell for this identifier.
    const auto cell = std::static_pointer_cast<SelectUnitCell>(
        unitTable.dequeueReusableCellWithIdentifier_forIndexPath("SelectUnitCell", indexPath));
    cell->nameLabel()->setText(unit.name());
    return cell;
}

double ClearCacheView::unitRowHeight() const {
    return kUnitRowHeight;
}

}  // namespace parlivo
