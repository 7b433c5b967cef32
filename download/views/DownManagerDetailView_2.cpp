/*
 * Puts the older row class into the inherited list through two overrides, one registering the
 * class and one building a row. Both use the same reuse identifier, which must stay in step.
 */
#include "download/views/DownManagerDetailView_2.h"

#include "download/views/DownloadUnitManagerCell_2.h"

namespace parlivo {

namespace {

constexpr const char* kOlderUnitRowIdentifier = "DownloadUnitManagerCell_2";

}  // namespace

std::shared_ptr<DownManagerDetailView_2> DownManagerDetailView_2::create(const ui::Rect& frame) {
    return ui::make<DownManagerDetailView_2>(frame);
}

void DownManagerDetailView_2::registerUnitRow(ui::TableView& table) {
    table.registerClass_forCellReuseIdentifier<DownloadUnitManagerCell_2>(kOlderUnitRowIdentifier);
}

std::shared_ptr<ui::TableViewCell> DownManagerDetailView_2::makeUnitRow(const ui::IndexPath& indexPath,
                                                                        const std::string& unitName) {
    const auto& book = modelSelectBookInfo()->selectBook();
    // Builds a new row here for the index path. The width is the list's width at this moment, and
    // the list passes itself as the row's delegate to receive what the row reports.
    return DownloadUnitManagerCell_2::
        initWithStyle_reuseIdentifier_withWholeWidth_index_withName_withBookId_withBookCode_withDelegate(
            ui::TableViewCellStyle::Default, kOlderUnitRowIdentifier, static_cast<float>(bounds().size.width),
            indexPath, unitName, book.bookId, book.bookCode,
            std::static_pointer_cast<DownloadUnitManagerCellDelegate_2>(sharedAs<DownManagerDetailView_2>()));
}

}  // namespace parlivo
