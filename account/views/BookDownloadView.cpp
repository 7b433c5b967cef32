/*
 * Builds the right-hand column's header and cells for a list of books and their units. The header
 * is two equal tappable halves, told apart by tag, with a divider between them and a line along
 * the bottom. For each cell the code takes the book from the selected row of the books table and
 * looks up a download record for the login user, that book and the unit's name. Cells must be
 * registered before the table asks for one, because both steps share one identifier.
 */
#include "account/views/BookDownloadView.h"

#include "download/views/UnitDownloadCell.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

namespace parlivo {
namespace {

constexpr double kHeaderHeight = 40;

std::shared_ptr<ui::View> headerLine(const ui::Rect& frame) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(UIColorHex::colorWithHexString("e6e6e6"));
    return view;
}

}  // namespace

// The view must already be held by a shared_ptr when this runs, since shared_from_this throws
// otherwise; it cannot be called from a constructor.
std::shared_ptr<ui::View> BookDownloadView::unitHeader(double width) {
    auto header = ui::View::create({0, 0, width, kHeaderHeight});
    const double half = width / 2;
    const auto owner = shared_from_this();
    for (const int tag : {0, 1}) {
        // The tag doubles as the column index. With a width of 400, tag 0 starts at x 0 and tag 1
        // at x 200, each 200 wide.
        auto area = ui::Control::create({tag * half, 0, half, kHeaderHeight});
        area->setTag(tag);
        area->addTarget(owner, ui::TouchUpInside, [this](ui::Control&) { topControlTapped(); });
        area->addSubview(
            UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
                {10, 0, half - 10, kHeaderHeight}, ui::Color::clearColor(),
                UIColorHex::colorWithHexString("333333"), ui::Font::systemFontOfSize(13),
                ui::TextAlignment::Center, tag == 0 ? "全部开始" : "全部清空"));
        // width / 4 is the middle of a half, so the icon starts 50 left of it: at 400 wide it
        // spans x 50 to 70 inside its area.
        auto icon = ui::ImageView::create({width / 4 - 50, 10, 20, 20});
        icon->setImage(ui::Image::imageNamed(tag == 0 ? "start_down" : "clean_down"));
        area->addSubview(icon);
        header->addSubview(area);
    }
    header->addSubview(headerLine({half, 3, 1, 34}));
    header->addSubview(headerLine({0, kHeaderHeight - 1, width, 1}));
    return header;
}

void BookDownloadView::registerUnitCell(ui::TableView& unitTable) {
    unitTable.registerClass_forCellReuseIdentifier<UnitDownloadCell>("SelectUnitCell");
}

std::shared_ptr<ui::TableViewCell> BookDownloadView::unitCell(ui::TableView& unitTable,
                                                              const ui::IndexPath& indexPath,
                                                              const ModelBookDownloadEnableModuleUnit& unit) {
    // The cast is unchecked, so it holds only while registerUnitCell registers UnitDownloadCell
    // under this same identifier.
    const auto cell = std::static_pointer_cast<UnitDownloadCell>(
        unitTable.dequeueReusableCellWithIdentifier_forIndexPath("SelectUnitCell", indexPath));
    cell->nameLabel()->setText(unit.name());
    const auto selected = booksTableView()->indexPathForSelectedRow();
    // at() throws if the selected row lies beyond books(), so the table's rows and books() must
    // stay in step.
    const std::string bookId =
        selected ? books().at(static_cast<std::size_t>(selected->row))->bookId() : std::string();
    // One matching record is enough. Units are matched by name, so a renamed unit no longer
    // matches its old records.
    const bool downloaded =
        !ModelBookStoreUnitDownload::selectByPropertyMaps(
             {{"userId", ConfigGlobal::loginUserId()}, {"bookId", bookId}, {"unitName", unit.name()}})
             .empty();
    // Text and flag are set in both cases, because a dequeued cell may still show the unit it held
    // before.
    cell->downloadLabel()->setText(downloaded ? "下载成功" : "未下载，点击开始下载");
    cell->setIsDownloaded(downloaded);
    return cell;
}

}  // namespace parlivo
