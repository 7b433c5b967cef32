#pragma once

#include <string>

namespace parlivo::LoginRemembered {

// The credentials the login forms show again: the last name signed in with ("loginName"),
// the remember choice of that sign-in ("STATEOFREMEMBERPASSWORD") and, only while that choice
// is on, its password. The password is kept in the keychain item "loginpassword", never in the
// user defaults.
std::string storedName();  // normalised: "null" or blanks read as empty
bool rememberChoice();
// The remembered password, normalised as the name; empty when there is none.
std::string storedPassword();

// After a successful sign-in: the name, the remember choice and (only when it is on) the
// password; a sign-in with the choice off removes any remembered password.
void storeSignIn(const std::string& name, const std::string& password, bool remember);

}  // namespace parlivo::LoginRemembered
