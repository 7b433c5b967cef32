/*
 * Presents a class form as a two-section table: school and class name first, cover second. Fixed
 * row titles, set up before the table is made, determine the section and row counts, while the
 * chosen values live in separate fields. A tap asks the delegate to open a chooser; the owner
 * later passes the result to a setter, which stores it and reloads the row that shows it. The
 * setters use the table, so setup must have run before they are called.
 */
#include "classes/views/ViewOfCreateClass.h"

#include <utility>

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

constexpr const char* kNotSet = "未设置";

// Blank text counts as no choice, so a school whose name is blank looks the same as no school at
// all.
std::string shownChoice(const std::string& value) {
    return text::isBlank(value) ? kNotSet : value;
}

}  // namespace

std::shared_ptr<ViewOfCreateClass> ViewOfCreateClass::initWithFrame(const ui::Rect& frame) {
    return ui::make<ViewOfCreateClass>(frame);
}

void ViewOfCreateClass::setUp() {
    BaseView::setUp();
    setBackgroundColor(ui::Color::clearColor());
    // The outer index is the section and the inner one the row. The setters, cell contents and tap
    // handling rely on these positions: school is 0/0, class 0/1 and cover 1/0, so reordering
    // titles means changing them too.
    arrayAttr_ = {{"学校", "班级"}, {"选择封面"}};
    drawCreateView();
}

void ViewOfCreateClass::drawCreateView() {
    tableV_ = ui::make<ui::TableView>(bounds(), ui::TableViewStyle::Grouped);
    tableV_->setDataSource(sharedAs<ViewOfCreateClass>());
    tableV_->setDelegate(sharedAs<ViewOfCreateClass>());
    tableV_->setSeparatorInset({});
    tableV_->setLayoutMargins({});
    tableV_->setSeparatorColor(UIColorHex::colorSeparateLine());
    tableV_->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    addSubview(tableV_);
}

void ViewOfCreateClass::setSelectSchool(std::optional<ModelSchool> school) {
    selectSchool_ = std::move(school);
    // The value is stored first because the reload makes the table ask for the row again.
    reloadRow(0, 0);
}

void ViewOfCreateClass::setSelectClass(const std::string& className) {
    selectClass_ = className;
    reloadRow(0, 1);
}

void ViewOfCreateClass::setClassCoverUrl(const std::string& url) {
    classCoverUrl_ = url;
    // If a picked picture is set, the reloaded row still shows that picture, not this address.
    reloadRow(1, 0);
}

void ViewOfCreateClass::resetSelectImg(ui::ImagePtr image) {
    // Passing a null image drops the picked picture, and the row falls back to the address or the
    // default cover.
    selectImg_ = std::move(image);
    reloadRow(1, 0);
}

void ViewOfCreateClass::reloadRow(int section, int row) {
    tableV_->reloadRowsAtIndexPaths_withRowAnimation({{section, row}}, ui::TableViewRowAnimation::None);
}

int ViewOfCreateClass::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(arrayAttr_.size());
}

int ViewOfCreateClass::tableView_numberOfRowsInSection(ui::TableView&, int section) {
    return static_cast<int>(arrayAttr_.at(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<ui::TableViewCell> ViewOfCreateClass::tableView_cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    const FormMetrics metrics;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "cell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setText(arrayAttr_.at(static_cast<std::size_t>(indexPath.section))
                                   .at(static_cast<std::size_t>(indexPath.row)));
    cell->textLabel()->setTextColor(UIColorHex::colorFontDark());
    cell->textLabel()->setFont(metrics.font(15, 18));
    if (indexPath.section == 0) {
        cell->detailTextLabel()->setTextColor(UIColorHex::colorFontMiddle());
        cell->detailTextLabel()->setFont(metrics.font(15, 18));
        cell->detailTextLabel()->setText(
            indexPath.row == 0 ? shownChoice(selectSchool_ ? selectSchool_->schoolName : std::string())
                               : shownChoice(selectClass_));
        return cell;
    }
    const double width = metrics.screenWidth();
    // The numbers centre the cover in its row: 8 above, 44 high and 8 below give 60, and the
    // second set gives 10 + 60 + 10 = 80, matching the cover row's heights. If one changes, the
    // others must follow.
    auto cover = ui::ImageView::create(
        {width - metrics.y(70, 100), metrics.y(8, 10), metrics.y(60, 80), metrics.y(44, 60)});
    // A locally picked picture wins over the address, and the bundled default appears when neither
    // exists. The default is also handed to the remote load as its placeholder.
    if (selectImg_) {
        cover->setImage(selectImg_);
    } else if (!text::isBlank(classCoverUrl_)) {
        RemoteImage::setImage(cover, classCoverUrl_, ui::bundleImageName("default_fengmian"));
    } else {
        cover->setImage(ui::Image::imageNamed("default_fengmian"));
    }
    cell->contentView()->addSubview(cover);
    return cell;
}

std::optional<std::string> ViewOfCreateClass::tableView_titleForHeaderInSection(ui::TableView&, int section) {
    return section == 0 ? "    必填项目" : "    选填项目";
}

std::optional<double> ViewOfCreateClass::tableView_heightForRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath& indexPath) {
    const FormMetrics metrics;
    // The cover row is taller than the text rows to make room for the picture.
    return indexPath.section == 0 ? metrics.y(44, 60) : metrics.y(60, 80);
}

std::optional<double> ViewOfCreateClass::tableView_heightForHeaderInSection(ui::TableView&, int) {
    return FormMetrics().y(33, 33);
}

std::optional<double> ViewOfCreateClass::tableView_heightForFooterInSection(ui::TableView&, int section) {
    // The last section gets real space beneath it; the first gets a tiny non-zero height, so the
    // two sections sit close together.
    return section == 1 ? FormMetrics().y(44, 60) : 0.001;
}

void ViewOfCreateClass::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                    const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void ViewOfCreateClass::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto delegate = delegate_.lock();
    if (!delegate) {
        return;
    }
    // Section 1 has a single row, so the section alone identifies the cover; in section 0 the row
    // tells school from class.
    if (indexPath.section == 1) {
        delegate->selectCoverClicked();
    } else if (indexPath.row == 0) {
        delegate->selectSchoolClicked();
    } else {
        delegate->selectClassRoomClicked();
    }
}

}  // namespace parlivo
