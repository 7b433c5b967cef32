#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "download/store/BookUnitDownloadRecord.h"
#include "download/store/BookUnitRerocdOfUserDao.h"
#include "download/views/DownloadUnitManagerCellDelegate_2.h"
#include "download/views/UnitDownloadRow.h"

namespace parlivo {

// The older download manager's unit row: it reads the module's older download row at every
// build (a new, unstored one when there is none), so a row built for a unit in progress shows
// the stored byte counts and its delete confirmation follows the stored state. Local states:
// 1 on the device, 2 not on the device, 3 being handled.
class DownloadUnitManagerCell_2 : public UnitDownloadRow {
  public:
    using UnitDownloadRow::UnitDownloadRow;
    std::string kindName() const override { return "DownloadUnitManagerCell_2"; }

    // initWithStyle:reuseIdentifier:withWholeWidth:index:withName:withBookId:withBookCode:withDelegate:
    static std::shared_ptr<DownloadUnitManagerCell_2>
    initWithStyle_reuseIdentifier_withWholeWidth_index_withName_withBookId_withBookCode_withDelegate(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, float wholeWidth,
        const ui::IndexPath& index, const std::string& name, const std::string& bookId,
        const std::string& bookCode, std::weak_ptr<DownloadUnitManagerCellDelegate_2> delegate);

    void changeLocalState(std::uint64_t localState) override;

    const std::shared_ptr<BookUnitDownloadRecord>& recordBookUnit() const { return recordBookUnit_; }
    const std::shared_ptr<BookUnitRerocdOfUserDao>& userUnitRecord() const { return userUnitRecord_; }

  protected:
    bool unitIsInLocal() const override;
    std::optional<std::int64_t> readStoredRows() override;
    std::int64_t recordState() const override { return recordBookUnit_->downloadState(); }
    void setRecordState(std::int64_t state) override;
    std::int64_t recordCurrent() const override { return recordBookUnit_->currentMeta(); }
    std::int64_t recordTotal() const override { return recordBookUnit_->totalMeta(); }
    // Kept as 32-bit counts.
    void setRecordCounts(std::int64_t current, std::int64_t total) override;

  private:
    std::shared_ptr<BookUnitDownloadRecord> recordBookUnit_;
    std::shared_ptr<BookUnitRerocdOfUserDao> userUnitRecord_;
};

}  // namespace parlivo
