#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// A unit row of two lines: the name and its download line. `isDownloaded` is kept for the
// cell's user and shows nothing.
class UnitDownloadCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "UnitDownloadCell"; }

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& downloadLabel() const { return downloadLabel_; }
    bool isDownloaded() const { return isDownloaded_; }
    void setIsDownloaded(bool downloaded) { isDownloaded_ = downloaded; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> downloadLabel_;
    bool isDownloaded_ = false;
};

}  // namespace parlivo
