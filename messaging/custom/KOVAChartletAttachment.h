#pragma once

#include <string>

#include "messaging/custom/KOVACustomAttachmentInfo.h"
#include "platform/im/ImCustomAttachment.h"

namespace parlivo {

// A sticker: its name inside its catalog.
class KOVAChartletAttachment : public ImCustomAttachment, public KOVACustomAttachmentInfo {
  public:
    std::string chartletId;
    std::string chartletCatalog;

    std::string encodeAttachment() const override;
    // Loaded by the cell that sizes the sticker.
    ui::ImagePtr showCoverImage() override { return showCoverImage_; }
    void setShowCoverImage(ui::ImagePtr image) override { showCoverImage_ = std::move(image); }

  private:
    ui::ImagePtr showCoverImage_;
};

}  // namespace parlivo
