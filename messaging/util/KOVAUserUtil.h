#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

// Small questions about messaging users.
class KOVAUserUtil {
  public:
    // Whether the account is among the signed-in account's friends.
    static bool isMyFriend(const std::string& account);
    // 0 "未知", 1 "男", 2 "女"; any other number the empty text.
    static std::string genderString(std::int64_t gender);

  protected:
    ~KOVAUserUtil() = default;
};

}  // namespace parlivo
