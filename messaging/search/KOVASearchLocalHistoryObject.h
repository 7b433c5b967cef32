#pragma once

#include <memory>
#include <string>

namespace parlivo {

class ImMessage;

// One row of a search list: the entrance row that starts a search (its `content` repeating the
// keyword), or a found message with the height its text needs.
class KOVASearchLocalHistoryObject {
  public:
    enum Type : int { Entrance = 0, Message = 1 };

    KOVASearchLocalHistoryObject() = default;
    // A message row's object; its creator sets the type.
    explicit KOVASearchLocalHistoryObject(std::shared_ptr<ImMessage> message);

    // The message's text in the system font of 12 over as many lines as it takes, within
    // 260/320 of the screen's width: 30 above it, at least 15 for it and 8 below.
    void calculateHistoryItemHeight();

    const std::shared_ptr<ImMessage>& message() const { return message_; }

    std::string content;
    double uiHeight = 0;
    int type = Entrance;

  private:
    std::shared_ptr<ImMessage> message_;
};

}  // namespace parlivo
