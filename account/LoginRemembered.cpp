/*
 * Splits a sign-in over two stores: the name and the choice go to the user defaults, the password
 * goes through UtilMethod.
 */
#include "account/LoginRemembered.h"

#include "foundation/text/NormalisedText.h"
#include "foundation/text/UtilMethod.h"
#include "platform/core/UserDefaults.h"

namespace parlivo::LoginRemembered {

namespace {

constexpr const char* kNameKey = "loginName";
constexpr const char* kPasswordKey = "loginpassword";
constexpr const char* kRememberKey = "STATEOFREMEMBERPASSWORD";

}  // namespace

std::string storedName() {
    return NormalisedText::normalised(UserDefaults::standardUserDefaults().stringForKey(kNameKey));
}

bool rememberChoice() {
    return UserDefaults::standardUserDefaults().boolForKey(kRememberKey);
}

// The remember choice is not consulted here; the result is empty after a sign-in without it
// because storeSignIn deleted the item. An item that is not a string also reads as empty.
std::string storedPassword() {
    const auto password = UtilMethod::load(kPasswordKey);
    return password && password->is_string() ? NormalisedText::normalised(password->get<std::string>())
                                             : std::string();
}

void storeSignIn(const std::string& name, const std::string& password, bool remember) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setString(kNameKey, name);
    defaults.setBool(kRememberKey, remember);
    defaults.synchronize();
    if (remember) {
        UtilMethod::save_data(kPasswordKey, password);
    } else {
        // Deleting, not just skipping the save, removes the password of an earlier sign-in.
        UtilMethod::delete_(kPasswordKey);
    }
}

}  // namespace parlivo::LoginRemembered
