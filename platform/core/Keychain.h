#pragma once

#include <mutex>
#include <string>

#include "platform/core/ValueFwd.h"

namespace parlivo {

// Keychain item attribute names and values, as the platform's queries spell them.
namespace keychain {
inline constexpr const char* kClass = "class";
inline constexpr const char* kClassGenericPassword = "genp";
inline constexpr const char* kService = "svce";
inline constexpr const char* kAccount = "acct";
inline constexpr const char* kAccessible = "pdmn";
inline constexpr const char* kAccessibleAfterFirstUnlock = "ck";
}  // namespace keychain

// Result codes of keychain calls (the platform's numbers).
enum class KeychainStatus : int {
    Success = 0,
    Failed = -1,
    DuplicateItem = -25299,
    ItemNotFound = -25300,
};

// The keychain stand-in: items (attributes plus secret data) in one JSON file of the sandbox,
// Library/Keychains/keychain.json, readable and writable by its owner only (0600, folder 0700).
// An item is matched by class, service and account.
class Keychain {
  public:
    static Keychain& shared();

    KeychainStatus add(const Value& attributes, const Data& data);
    KeychainStatus copyMatching(const Value& query, Data& data) const;
    KeychainStatus deleteItem(const Value& query);

    std::string filePath() const;

  private:
    Keychain() = default;
    mutable std::mutex mutex_;
};

}  // namespace parlivo
