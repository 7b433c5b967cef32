#pragma once

#include <cstdint>
#include <string>

#include "messaging/custom/KOVACustomAttachmentInfo.h"
#include "platform/im/ImCustomAttachment.h"

namespace parlivo {

// A whiteboard notice: 0 a session was started, 1 it has ended.
class KOVAWhiteboardAttachment : public ImCustomAttachment, public KOVACustomAttachmentInfo {
  public:
    std::int64_t flag = 0;

    std::string encodeAttachment() const override;
    std::string className() const override { return "KOVAWhiteboardAttachment"; }
    // A started session has a cell of its own with its text measured; an ended one is a
    // notice across the row.
    std::string cellContent(const ImMessage& message) override;
    ui::Size contentSize_cellWidth(const ImMessage& message, double cellWidth) override;
    ui::EdgeInsets contentViewInsets(const ImMessage& message) override;
    // The notice's text; empty for any other flag.
    std::optional<std::string> formatedMessage() const override;
};

}  // namespace parlivo
