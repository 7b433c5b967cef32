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
    std::string className() const override { return "KOVAChartletAttachment"; }
    std::string cellContent(const ImMessage& message) override;
    // The sticker's picture, loaded on first use.
    ui::Size contentSize_cellWidth(const ImMessage& message, double cellWidth) override;
    ui::EdgeInsets contentViewInsets(const ImMessage& message) override;
    // Loaded by the cell that sizes the sticker.
    ui::ImagePtr showCoverImage() override { return showCoverImage_; }
    void setShowCoverImage(ui::ImagePtr image) override { showCoverImage_ = std::move(image); }

  private:
    ui::ImagePtr showCoverImage_;
};

}  // namespace parlivo
