/*
 * Backs one unit row with two records: the user's stored row, fetched through the DAO, and a
 * progress record that lives only in this object. readStoredRows must run before the record
 * accessors, since it creates the progress record they dereference. Local state codes then select
 * one of three appearances.
 */
#include "download/views/V3_UnitDownloadStateCell.h"

#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/Resource_RecordOfKindsDownload.h"

namespace parlivo {

std::shared_ptr<V3_UnitDownloadStateCell> V3_UnitDownloadStateCell::
    initWithStyle_reuseIdentifier_withWholeWidth_index_withName_withBookId_withBookCode_withDelegate(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, float wholeWidth,
        const ui::IndexPath& index, const std::string& name, const std::string& bookId,
        const std::string& bookCode, std::weak_ptr<V3_UnitOfDownloadManagerDelegate> delegate) {
    auto cell = ui::make<V3_UnitDownloadStateCell>(style, reuseIdentifier);
    cell->setUpRow(wholeWidth, index, name, bookId, bookCode, std::move(delegate));
    return cell;
}

bool V3_UnitDownloadStateCell::unitIsInLocal() const {
    // Needs the book id as well as the code; the user row and the record identity below are keyed
    // by book code and unit name alone.
    return V3_DBAbountUnitsDownloadDao::bookUnitIsInLocal_eid_unitName(bookId(), bookCode(), unitName());
}

std::optional<std::int64_t> V3_UnitDownloadStateCell::readStoredRows() {
    userUnitRecord_ =
        V3_DBAbountUnitsDownloadDao::bookUnitOfUserRecordWithEid_unitName(bookCode(), unitName());
    // Made once and kept on later reads, so state and counts already set on it survive a reread.
    if (!recordBookUnit_) {
        recordBookUnit_ = std::make_shared<RecordOfModelKindsDownload>();
        recordBookUnit_->setIdentityOfDownload(
            Resource_RecordOfKindsDownload::identityOfUnitWithBookEid_module(bookCode(), unitName()));
    }
    // No stored row gives nullopt rather than 0, so the caller can tell it from a row whose state
    // is 0.
    if (!userUnitRecord_) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(userUnitRecord_->downloadState());
}

void V3_UnitDownloadStateCell::setRecordCounts(std::int64_t current, std::int64_t total) {
    recordBookUnit_->setCurrentMeta(current);
    recordBookUnit_->setTotalMeta(total);
}

void V3_UnitDownloadStateCell::changeLocalState(std::uint64_t localState) {
    switch (localState) {
        case 0:
            showUnitOnDevice();
            break;
        case 1:
            showUnitHandled();
            break;
        case 2:
            showUnitNotOnDevice();
            break;
        default:
            break;
    }
}

}  // namespace parlivo
