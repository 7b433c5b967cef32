#pragma once

#include <optional>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace parlivo {

class ImMessage;

// What the application's custom contents offer the cells and the session list beyond their
// JSON; every operation is optional (the defaults answer nothing).
class KOVACustomAttachmentInfo {
  public:
    virtual ~KOVACustomAttachmentInfo() = default;

    // The attachment's class name, as the cell layout lists the kinds it draws.
    virtual std::string className() const { return {}; }

    // The chat cell of the message carrying the content: the content view's registered class
    // name, the content's size for a cell width, and the content's insets within the bubble.
    virtual std::string cellContent(const ImMessage& message) {
        (void)message;
        return {};
    }
    virtual ui::Size contentSize_cellWidth(const ImMessage& message, double cellWidth) {
        (void)message;
        (void)cellWidth;
        return {};
    }
    virtual ui::EdgeInsets contentViewInsets(const ImMessage& message) {
        (void)message;
        return {};
    }

    // Only a kind with a notice text answers it.
    virtual std::optional<std::string> formatedMessage() const { return std::nullopt; }
    virtual ui::ImagePtr showCoverImage() { return nullptr; }
    virtual void setShowCoverImage(ui::ImagePtr image) { (void)image; }

  protected:
    // The insets of an outgoing or of an incoming message's bubble (the tail is on the
    // sender's side).
    static ui::EdgeInsets bubbleInsets(const ImMessage& message, ui::EdgeInsets outgoing,
                                       ui::EdgeInsets incoming);
    // The bubble insets of a picture.
    static ui::EdgeInsets pictureInsets(const ImMessage& message) {
        return bubbleInsets(message, {3, 3, 3, 8}, {3, 8, 3, 3});
    }
    static ui::Size sizeOf(const ui::ImagePtr& image) { return image ? image->size() : ui::Size{}; }
};

}  // namespace parlivo
