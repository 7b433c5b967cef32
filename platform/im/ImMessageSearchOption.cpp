/*
 * Decides which messages a local search finds and gathers them up to the limit. The caller feeds
 * take one message at a time, already in the order asked, and stops when it answers false; matches
 * holds the rule for a single message.
 */
#include "platform/im/ImMessageSearchOption.h"

#include <algorithm>

namespace parlivo {

namespace {

char foldAsciiCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool containsIgnoringAsciiCase(const std::string& text, const std::string& part) {
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char a, char b) { return foldAsciiCase(a) == foldAsciiCase(b); });
    return found != text.end();
}

}  // namespace

bool ImMessageSearchOption::matches(const ImMessage& message) const {
    if ((startTime > 0 && message.timestamp <= startTime) || (endTime > 0 && message.timestamp >= endTime)) {
        return false;
    }
    if (searchContent.empty() && fromIds.empty()) {
        return true;
    }
    // The empty test is needed because std::search finds an empty part at the start of any text.
    // Without it, a search by sender alone would find every message that has text.
    return (!searchContent.empty() && containsIgnoringAsciiCase(message.text, searchContent)) ||
           std::find(fromIds.begin(), fromIds.end(), message.from) != fromIds.end();
}

bool ImMessageSearchOption::take(std::vector<std::shared_ptr<ImMessage>>& found,
                                 const std::shared_ptr<ImMessage>& message) const {
    if (message && static_cast<int>(found.size()) < limit && matches(*message)) {
        found.push_back(message);
    }
    // With a limit of 2, the call that adds the second message already answers false.
    return static_cast<int>(found.size()) < limit;
}

}  // namespace parlivo
