/*
 * Records calls to a service as readable text and can interleave several logs in the order the
 * calls were recorded. Each log guards its entries with its own mutex, while one counter shared by
 * all logs numbers them. Merging sorts on those numbers. Callers format arguments beforehand, with
 * helpers for numbers and lists.
 */
#include "platform/core/CallLog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace parlivo {

namespace {

std::atomic<std::uint64_t> nextSequence{0};

}  // namespace

CallLog::CallLog(std::string service) : service_(std::move(service)) {}

void CallLog::record(const std::string& call, const std::vector<std::string>& arguments) {
    // Service "A", call "b" and arguments "1" and "2" give "A.b(1, 2)".
    std::string text = service_ + "." + call + "(";
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        text += (index == 0 ? "" : ", ") + arguments[index];
    }
    text += ")";
    std::lock_guard lock(mutex_);
    // Numbered under the lock so that a log's own entries stay in sequence order.
    entries_.push_back({nextSequence++, std::move(text)});
}

std::string CallLog::number(double value) {
    char text[32];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, and 3.0 as 3.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string CallLog::list(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index) {
        text += (index == 0 ? "" : "+") + items[index];
    }
    return text;
}

std::vector<std::string> CallLog::calls() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> calls;
    calls.reserve(entries_.size());
    for (const auto& entry : entries_) {
        calls.push_back(entry.text);
    }
    return calls;
}

// The shared counter is not reset, so entries recorded afterwards still sort behind older ones in
// other logs.
void CallLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::vector<std::string> CallLog::merged(std::initializer_list<const CallLog*> logs) {
    std::vector<Entry> entries;
    for (const CallLog* log : logs) {
        // Each log is locked only while it is copied, so two merges naming the same logs in
        // different orders cannot deadlock.
        std::lock_guard lock(log->mutex_);
        entries.insert(entries.end(), log->entries_.begin(), log->entries_.end());
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    std::vector<std::string> calls;
    calls.reserve(entries.size());
    for (auto& entry : entries) {
        calls.push_back(std::move(entry.text));
    }
    return calls;
}

}  // namespace parlivo
