#pragma once

#include <memory>

#include "library/ModelBookStoreUnitDownload.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// One finished download: "book(unit)" (the unit alone once the book has left the device) and
// the exact time on the right.
class DownloadRecordCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "DownloadRecordCell"; }

    const std::shared_ptr<ui::Label>& bookNameLabel() const { return bookNameLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }

    void configWithModel(const ModelBookStoreUnitDownload& model);

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> bookNameLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
};

}  // namespace parlivo
