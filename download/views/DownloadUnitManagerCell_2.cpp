/*
 * Ties the shared unit row to the older download store, where every lookup is keyed by book id,
 * book code and unit name. readStoredRows loads the user's record and the download record into the
 * cell; the state and count overrides then work on that download record. changeLocalState turns a
 * local state code into one of three row appearances.
 */
#include "download/views/DownloadUnitManagerCell_2.h"

#include "download/store/DaoOfDownloadUnitsWithoutDB_2.h"

namespace parlivo {

std::shared_ptr<DownloadUnitManagerCell_2> DownloadUnitManagerCell_2::
    initWithStyle_reuseIdentifier_withWholeWidth_index_withName_withBookId_withBookCode_withDelegate(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, float wholeWidth,
        const ui::IndexPath& index, const std::string& name, const std::string& bookId,
        const std::string& bookCode, std::weak_ptr<DownloadUnitManagerCellDelegate_2> delegate) {
    auto cell = ui::make<DownloadUnitManagerCell_2>(style, reuseIdentifier);
    // The row is set up after construction because its identity and delegate are not constructor
    // arguments.
    cell->setUpRow(wholeWidth, index, name, bookId, bookCode, std::move(delegate));
    return cell;
}

bool DownloadUnitManagerCell_2::unitIsInLocal() const {
    return DaoOfDownloadUnitsWithoutDB_2::bookUnitIsInLocal_eid_unitName(bookId(), bookCode(), unitName());
}

// The returned state comes from the user's record, not from the download record; without a user
// record the result is empty, though the download record is still prepared. Run this before the
// recordState, recordCurrent, recordTotal and setter overrides, which dereference recordBookUnit_
// unchecked.
std::optional<std::int64_t> DownloadUnitManagerCell_2::readStoredRows() {
    userUnitRecord_ =
        DaoOfDownloadUnitsWithoutDB_2::bookUnitOfUserRecord_eid_unitName(bookId(), bookCode(), unitName());
    recordBookUnit_ = DaoOfDownloadUnitsWithoutDB_2::bookUnitOfDownloadRecord_eid_unitName(
        bookId(), bookCode(), unitName());
    if (!recordBookUnit_) {
        // A fresh record carries just the three keys, so the pointer is non-null from here on.
        recordBookUnit_ = std::make_shared<BookUnitDownloadRecord>();
        recordBookUnit_->setBookId(bookId());
        recordBookUnit_->setBookCode(bookCode());
        recordBookUnit_->setUnitName(unitName());
    }
    if (!userUnitRecord_) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(userUnitRecord_->downloadState());
}

void DownloadUnitManagerCell_2::setRecordState(std::int64_t state) {
    recordBookUnit_->setDownloadState(static_cast<std::uint64_t>(state));
}

void DownloadUnitManagerCell_2::setRecordCounts(std::int64_t current, std::int64_t total) {
    // Counts must stay within 2,147,483,647 to survive the narrowing to 32 bits.
    recordBookUnit_->setCurrentMeta(static_cast<std::int32_t>(current));
    recordBookUnit_->setTotalMeta(static_cast<std::int32_t>(total));
}

void DownloadUnitManagerCell_2::changeLocalState(std::uint64_t localState) {
    switch (localState) {
        case 1:
            showUnitOnDevice();
            break;
        case 2:
            showUnitNotOnDevice();
            break;
        case 3:
            showUnitHandled();
            break;
        // Any other code leaves the row's appearance as it was.
        default:
            break;
    }
}

}  // namespace parlivo
