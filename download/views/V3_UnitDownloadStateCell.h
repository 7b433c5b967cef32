/*
 * Adapts the general UnitDownloadRow to the download manager by overriding its data hooks. The
 * protected overrides forward state and counts to recordBookUnit_, while changeLocalState selects
 * how the row looks. readStoredRows fills both pointers, so it has to come before the forwarding
 * overrides.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "download/store/RecordOfModelKindsDownload.h"
#include "download/store/RecordOfUserUnitOfBookDownload.h"
#include "download/views/UnitDownloadRow.h"

namespace parlivo {

// The download manager's unit row: its record is its own (never stored), made for the unit's
// identity; the local states are 0 on the device, 1 being handled, 2 not on the device.
class V3_UnitDownloadStateCell : public UnitDownloadRow {
  public:
    using UnitDownloadRow::UnitDownloadRow;
    std::string kindName() const override { return "V3_UnitDownloadStateCell"; }

    // initWithStyle:reuseIdentifier:withWholeWidth:index:withName:withBookId:withBookCode:withDelegate:
    static std::shared_ptr<V3_UnitDownloadStateCell>
    initWithStyle_reuseIdentifier_withWholeWidth_index_withName_withBookId_withBookCode_withDelegate(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, float wholeWidth,
        const ui::IndexPath& index, const std::string& name, const std::string& bookId,
        const std::string& bookCode, std::weak_ptr<V3_UnitOfDownloadManagerDelegate> delegate);

    // Accepts 0, 1 or 2; with another value, such as 3, the row stays as it was.
    void changeLocalState(std::uint64_t localState) override;

    // Null until the first readStoredRows.
    const std::shared_ptr<RecordOfModelKindsDownload>& recordBookUnit() const { return recordBookUnit_; }
    // Replaced on every readStoredRows, and null again when that read finds no row.
    const std::shared_ptr<RecordOfUserUnitOfBookDownload>& userUnitRecord() const { return userUnitRecord_; }

  protected:
    bool unitIsInLocal() const override;
    // Returns the state of the user's stored row without copying it into recordBookUnit_; that
    // takes a separate setRecordState.
    std::optional<std::int64_t> readStoredRows() override;
    // Comes from the row's own record, so it can differ from the stored user state until the two
    // are brought together.
    std::int64_t recordState() const override { return recordBookUnit_->downloadState(); }
    void setRecordState(std::int64_t state) override { recordBookUnit_->setDownloadState(state); }
    std::int64_t recordCurrent() const override { return recordBookUnit_->currentMeta(); }
    std::int64_t recordTotal() const override { return recordBookUnit_->totalMeta(); }
    void setRecordCounts(std::int64_t current, std::int64_t total) override;

  private:
    std::shared_ptr<RecordOfModelKindsDownload> recordBookUnit_;
    std::shared_ptr<RecordOfUserUnitOfBookDownload> userUnitRecord_;
};

}  // namespace parlivo
