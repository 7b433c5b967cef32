#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace parlivo {

// A call or real-time session under way: the account that started it and those it asked.
struct ImLiveSession {
    // A real-time session's id is its number as text; 0 for text that is no number.
    static std::uint64_t numberOf(const std::string& sessionId);

    std::string caller;
    std::vector<std::string> others;

    bool isCallee(const std::string& account) const;
    // Everyone in it other than `account`.
    std::vector<std::string> membersBut(const std::string& account) const;
};

}  // namespace parlivo
