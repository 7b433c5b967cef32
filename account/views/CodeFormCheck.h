#pragma once

#include <optional>
#include <string>

namespace parlivo::CodeFormCheck {

// What a code form holds when the user confirms it, each text as the forms read their fields
// (NormalisedText::normalised).
struct Entry {
    std::string code;
    std::string password;
    // The second password of a form that asks for it twice; none on a form that asks once.
    std::optional<std::string> againPassword;
    // The account the code was sent to.
    std::string account;
};

// A form's own words for the rules that each form words its own way.
struct Messages {
    std::string noPassword;
    std::string badPassword;
    std::string noAccount;
};

// The message of the first rule that the entry breaks, in this order: a code, a password, the
// second password, a password of 6 to 20 characters, the second password equal to it, an
// account; none when it keeps them all.
std::optional<std::string> firstBrokenRule(const Entry& entry, const Messages& messages);

}  // namespace parlivo::CodeFormCheck
