#pragma once

#include <cstdint>
#include <string>

#include "messaging/custom/KOVACustomAttachmentInfo.h"
#include "platform/im/ImCustomAttachment.h"

namespace parlivo {

// A rock-paper-scissors hand: 1 ken, 2 jan, 3 pon.
class KOVAJanKenPonAttachment : public ImCustomAttachment, public KOVACustomAttachmentInfo {
  public:
    std::int64_t value = 0;

    std::string encodeAttachment() const override;
    std::string className() const override { return "KOVAJanKenPonAttachment"; }
    std::string cellContent(const ImMessage& message) override;
    ui::Size contentSize_cellWidth(const ImMessage& message, double cellWidth) override;
    ui::EdgeInsets contentViewInsets(const ImMessage& message) override;
    // The hand's picture, chosen on first use; none for a value that is no hand.
    ui::ImagePtr showCoverImage() override;
    void setShowCoverImage(ui::ImagePtr image) override { showCoverImage_ = std::move(image); }

  private:
    ui::ImagePtr showCoverImage_;
};

}  // namespace parlivo
