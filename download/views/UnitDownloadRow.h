#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "download/views/V3_UnitOfDownloadManagerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// One unit (module) of a download manager's unit list: its name, a status text, and while the
// unit is handled a progress bar, a "%dM / %dM" text and a delete button. It starts from the
// stored rows when built and afterwards follows only the states and byte counts it is sent.
// A row of a unit on the device has no progress elements, nor has one whose elements were
// removed: it ignores everything but the completion, which it already shows.
//
// The two managers' rows differ in the rows they read, the record that keeps the shown state
// and counts, and the numbering of the local states: those are the hooks below.
class UnitDownloadRow : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;

    virtual void changeLocalState(std::uint64_t localState) = 0;
    void changeStateDownload(std::uint64_t state);
    void resetProgressData_totalByte(std::int64_t current, std::int64_t total);

    void showProgressView(bool show);
    void unitHasDownload();
    void initUserRecordState(std::int64_t state);
    void drawBaseView();
    void drawProgressView();
    void resetDrawView();
    void clearDownloadTaskAction();

    float unitWidth() const { return unitWidth_; }
    float unitHeight() const { return unitHeight_; }
    float marginHor() const { return marginHor_; }
    const ui::IndexPath& curIndexPath() const { return curIndexPath_; }
    std::shared_ptr<V3_UnitOfDownloadManagerDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& lal_State_download() const { return lal_State_download_; }
    // None before they are built and once removed.
    const std::shared_ptr<ui::ProgressBar>& progress_downloadView() const { return progress_downloadView_; }
    const std::shared_ptr<ui::Label>& lal_progress() const { return lal_progress_; }
    const std::shared_ptr<ui::Button>& btn_clearDownload() const { return btn_clearDownload_; }
    const std::string& unitName() const { return unitName_; }
    const std::string& bookId() const { return bookId_; }
    const std::string& bookCode() const { return bookCode_; }

  protected:
    // Sizes, the arguments, then the row built from the stored rows.
    void setUpRow(float wholeWidth, const ui::IndexPath& index, const std::string& name,
                  const std::string& bookId, const std::string& bookCode,
                  std::weak_ptr<V3_UnitOfDownloadManagerDelegate> delegate);

    // What the local states mean, whatever their codes.
    void showUnitOnDevice();
    void showUnitHandled();
    void showUnitNotOnDevice();

    virtual bool unitIsInLocal() const = 0;
    // Reads the unit's rows anew and keeps them; the login user's stored state, none without
    // a row of the user.
    virtual std::optional<std::int64_t> readStoredRows() = 0;
    // The row's record: the state and the byte counts it shows.
    virtual std::int64_t recordState() const = 0;
    virtual void setRecordState(std::int64_t state) = 0;
    virtual std::int64_t recordCurrent() const = 0;
    virtual std::int64_t recordTotal() const = 0;
    virtual void setRecordCounts(std::int64_t current, std::int64_t total) = 0;

  private:
    // The progress elements exist: the unit is being handled by this row.
    bool handlesProgress() const { return progress_downloadView_ != nullptr; }

    // The row's record exists once the stored rows were read (not for a unit on the device).
    bool recordRead_ = false;
    float unitWidth_ = 0;
    float unitHeight_ = 0;
    float marginHor_ = 0;
    ui::IndexPath curIndexPath_;
    // Held weakly: the unit list owns its rows.
    std::weak_ptr<V3_UnitOfDownloadManagerDelegate> delegate_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> lal_State_download_;
    std::shared_ptr<ui::ProgressBar> progress_downloadView_;
    std::shared_ptr<ui::Label> lal_progress_;
    std::shared_ptr<ui::Button> btn_clearDownload_;
    std::string unitName_;
    std::string bookId_;
    std::string bookCode_;
};

}  // namespace parlivo
