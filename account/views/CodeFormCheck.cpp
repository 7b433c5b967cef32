/*
 * Checks a form's entry rule by rule and returns at the first failure, so the order of the tests
 * decides which message the user sees.
 */
#include "account/views/CodeFormCheck.h"

#include "foundation/text/NSStringValid.h"
#include "foundation/text/NormalisedText.h"

namespace parlivo::CodeFormCheck {

std::optional<std::string> firstBrokenRule(const Entry& entry, const Messages& messages) {
    if (entry.code.empty()) {
        return "请输入验证码";
    }
    if (entry.password.empty()) {
        return messages.noPassword;
    }
    if (entry.againPassword && entry.againPassword->empty()) {
        return "请输入确认密码";
    }
    if (!NSStringValid::validatePassword(entry.password)) {
        return messages.badPassword;
    }
    // Reached only with a well-formed password: "abc" typed twice reports badPassword, not a
    // mismatch.
    if (entry.againPassword && *entry.againPassword != entry.password) {
        return "密码不一致，请重新输入";
    }
    if (NormalisedText::normalised(entry.account).empty()) {
        return messages.noAccount;
    }
    return std::nullopt;
}

}  // namespace parlivo::CodeFormCheck
