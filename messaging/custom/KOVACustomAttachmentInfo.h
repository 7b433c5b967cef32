#pragma once

#include <optional>
#include <string>

#include "platform/ui/Image.h"

namespace parlivo {

// What the application's custom contents offer the cells and the session list beyond their
// JSON; every operation is optional (the defaults answer nothing).
class KOVACustomAttachmentInfo {
  public:
    virtual ~KOVACustomAttachmentInfo() = default;

    // Only a kind with a notice text answers it.
    virtual std::optional<std::string> formatedMessage() const { return std::nullopt; }
    virtual ui::ImagePtr showCoverImage() { return nullptr; }
    virtual void setShowCoverImage(ui::ImagePtr image) { (void)image; }
};

}  // namespace parlivo
