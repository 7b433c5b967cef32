#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/im/ImMessage.h"

namespace parlivo {

enum ImMessageSearchOrder : int {
    ImMessageSearchOrderDesc = 0,  // the newest first
    ImMessageSearchOrderAsc = 1,   // the oldest first
};

// What a local search looks for in the messages of one conversation stored on the device.
//
// The rule: a message is found when its text contains `searchContent` (letters A-Z compared
// without case, every other character as it is, the text as given, not trimmed) OR its sender
// is one of `fromIds`; with both empty every message is found. Only messages strictly after
// `startTime` (when above 0) and strictly before `endTime` (when above 0) count. Of those, the
// first `limit` in the `order` asked come back in that order: with Desc the newest ones, newest
// first; with Asc the oldest ones, oldest first. A limit of 0 or less finds nothing.
struct ImMessageSearchOption {
    double startTime = 0;
    double endTime = 0;
    int limit = 100;
    int order = ImMessageSearchOrderDesc;
    std::string searchContent{};
    std::vector<std::string> fromIds{};

    bool matches(const ImMessage& message) const;
    // Adds the message (the next of its conversation in the order asked) to `found` when it is
    // found and the limit is not reached; NO once no more can be found.
    bool take(std::vector<std::shared_ptr<ImMessage>>& found,
              const std::shared_ptr<ImMessage>& message) const;
};

}  // namespace parlivo
