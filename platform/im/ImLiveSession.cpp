#include "platform/im/ImLiveSession.h"

#include <algorithm>
#include <exception>

namespace parlivo {

std::uint64_t ImLiveSession::numberOf(const std::string& sessionId) {
    try {
        std::size_t used = 0;
        const auto number = std::stoull(sessionId, &used);
        return used == sessionId.size() ? number : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool ImLiveSession::isCallee(const std::string& account) const {
    return std::find(others.begin(), others.end(), account) != others.end();
}

std::vector<std::string> ImLiveSession::membersBut(const std::string& account) const {
    std::vector<std::string> members{caller};
    members.insert(members.end(), others.begin(), others.end());
    std::erase(members, account);
    return members;
}

}  // namespace parlivo
