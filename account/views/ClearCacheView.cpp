#include "account/views/ClearCacheView.h"

#include <algorithm>

#include "download/views/SelectBookCell.h"
#include "download/views/SelectUnitCell.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "library/ModelBookStoreShare.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace parlivo {
namespace {

constexpr double kUnitRowHeight = 44;
constexpr int kSelectAllImageTag = 99;

double clearCacheScreenWidth() {
    return ui::Screen::mainScreen().bounds().size.width;
}

ui::Color lightGrey() {
    return ui::Color::colorWithWhite_alpha(0.9, 1);
}

std::shared_ptr<ui::TableView> plainList(const ui::Rect& frame, const ui::Color& separator) {
    auto table = ui::TableView::create(frame, ui::TableViewStyle::Plain);
    table->setBounces(false);
    table->setSeparatorColor(separator);
    table->setSeparatorInset({});
    table->setTableFooterView(ui::View::create());
    return table;
}

}  // namespace

ClearCacheView::ClearCacheView()
    : ui::View({0, 0, clearCacheScreenWidth(), ui::Screen::mainScreen().bounds().size.height - 64}) {}

void ClearCacheView::setUp() {
    View::setUp();
    const double width = clearCacheScreenWidth();
    const double height = bounds().size.height;
    const auto self = std::static_pointer_cast<ClearCacheView>(shared_from_this());

    booksTableView_ = plainList({0, 0, width / 5, height}, ui::Color::whiteColor());
    booksTableView_->setBackgroundColor(lightGrey());
    booksTableView_->registerClass_forCellReuseIdentifier<SelectBookCell>("SelectBookCell");
    booksTableView_->setDelegate(self);
    booksTableView_->setDataSource(self);
    addSubview(booksTableView_);

    unitTableView_ =
        plainList({width / 5, 0, width / 5 * 4, height}, UIColorHex::colorWithHexString("e6e6e6"));
    unitTableView_->setAllowsMultipleSelection(true);
    unitTableView_->registerClass_forCellReuseIdentifier<SelectUnitCell>("SelectUnitCell");
    unitTableView_->setTableHeaderView(unitHeader(width / 5 * 4));
    unitTableView_->setDelegate(self);
    unitTableView_->setDataSource(self);
    addSubview(unitTableView_);

    auto divider = ui::View::create({width / 5, 0, 1, height});
    divider->setBackgroundColor(UIColorHex::colorWithHexString("55E8EE"));
    addSubview(divider);
}

std::shared_ptr<ui::View> ClearCacheView::unitHeader(double width) {
    auto header = ui::View::create({0, 0, width, 110});
    auto kinds = ui::View::create({0, 0, width, 50});
    kinds->setBackgroundColor(lightGrey());
    header->addSubview(kinds);
    const auto owner = shared_from_this();
    for (const int tag : {0, 1}) {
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

void ClearCacheView::setUnits(std::vector<Units> units) {
    units_ = std::move(units);
    booksTableView_->reloadData();
    if (!books_.empty() && !units_.empty()) {
        singleBookUnits_ = units_.front();
        unitTableView_->reloadData();
        booksTableView_->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, 0}, false,
                                                                      ui::TableViewScrollPosition::None);
    }
}

void ClearCacheView::selectResource(ui::Button& button) {
    button.setSelected(!button.isSelected());
    (button.tag() != 0 ? isYypcSelected_ : isResourceSelected_) = button.isSelected();
}

void ClearCacheView::selectAll() {
    isAllSelected_ = !isAllSelected_;
    if (const auto mark =
            std::dynamic_pointer_cast<ui::ImageView>(selectAllControl_->viewWithTag(kSelectAllImageTag))) {
        mark->setImage(ui::Image::imageNamed(isAllSelected_ ? "checked" : "checkbox_uncheck"));
    }
    for (int row = 0; row < static_cast<int>(singleBookUnits_.size()); ++row) {
        if (isAllSelected_) {
            unitTableView_->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, row}, true,
                                                                         ui::TableViewScrollPosition::None);
        } else {
            unitTableView_->deselectRowAtIndexPath_animated(ui::IndexPath{0, row}, true);
        }
    }
}

void ClearCacheView::delete_() {
    if (!deleteWithIndexPaths_) {
        return;
    }
    const auto book = booksTableView_->indexPathForSelectedRow();
    deleteWithIndexPaths_(book ? book->row : 0, unitTableView_->indexPathsForSelectedRows());
}

std::string ClearCacheView::bookNameAt(int row) const {
    const auto rows = ModelBookStoreShare::selectByProperty_propertyValue(
        "bookId", books_.at(static_cast<std::size_t>(row))->bookId());
    return rows.empty() ? std::string() : rows.front()->bookName();
}

int ClearCacheView::tableView_numberOfRowsInSection(ui::TableView& tableView, int) {
    return static_cast<int>(&tableView == booksTableView_.get() ? books_.size() : singleBookUnits_.size());
}

std::shared_ptr<ui::TableViewCell> ClearCacheView::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (&tableView == booksTableView_.get()) {
        const auto cell = std::static_pointer_cast<SelectBookCell>(
            tableView.dequeueReusableCellWithIdentifier_forIndexPath("SelectBookCell", indexPath));
        cell->nameLabel()->setText(bookNameAt(indexPath.row));
        ui::Rect frame = cell->nameLabel()->frame();
        frame.size.height = cell->bounds().size.height;
        cell->nameLabel()->setFrame(frame);
        return cell;
    }
    const auto cell = std::static_pointer_cast<SelectUnitCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath("SelectUnitCell", indexPath));
    cell->nameLabel()->setText(singleBookUnits_.at(static_cast<std::size_t>(indexPath.row))->name());
    return cell;
}

std::optional<double> ClearCacheView::tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    if (&tableView != booksTableView_.get()) {
        return kUnitRowHeight;
    }
    const bool large = FormMetrics::isLargeScreen();
    const double measured =
        ui::Font::systemFontOfSize(large ? 14 : 11)
            .boundingSizeWithSize(bookNameAt(indexPath.row), {clearCacheScreenWidth() / 5 - 10, 220})
            .height;
    return std::max(measured + 20, 44.0);
}

void ClearCacheView::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                       const ui::IndexPath& indexPath) {
    if (&tableView != booksTableView_.get()) {
        return;
    }
    singleBookUnits_ = units_.at(static_cast<std::size_t>(indexPath.row));
    unitTableView_->reloadData();
}

}  // namespace parlivo
