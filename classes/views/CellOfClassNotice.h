#pragma once

#include <memory>
#include <string>

#include "foundation/views/MyVerticalLable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "records/ModelNotice.h"

namespace parlivo {

// One class notice: its time as the server sent it, and below it the text over as many lines
// as it needs, centred in a block at least 30 high. Built once for its notice.
class CellOfClassNotice : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "CellOfClassNotice"; }

    static std::shared_ptr<CellOfClassNotice> initWithStyle_reuseIdentifier_notice(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier,
        std::shared_ptr<ModelNotice> notice);
    // The height of the text's block: the measured text plus a margin, or the minimum.
    static float heightOfContent(const std::string& content);
    // The row's height for the notice: its text's block plus the time line and the gap above.
    static float heightOfNotice(const ModelNotice& notice);

    const std::shared_ptr<ModelNotice>& noticeOfModel() const { return noticeOfModel_; }
    const std::shared_ptr<ui::Label>& lal_time() const { return lal_time_; }
    const std::shared_ptr<MyVerticalLable>& lal_content() const { return lal_content_; }

  private:
    void drawNotice();

    std::shared_ptr<ModelNotice> noticeOfModel_;
    std::shared_ptr<ui::Label> lal_time_;
    std::shared_ptr<MyVerticalLable> lal_content_;
};

}  // namespace parlivo
