#pragma once

#include <string>
#include <string_view>

#include "api/ApiCallbacks.h"

namespace parlivo::AccountText {

// The account forms' reading of a text: the text "null" counts as the empty text, anything
// else is trimmed of white space and line breaks at both ends.
std::string normalised(std::string_view text);

// The server's message of a PlainSuccess reply, when it counts as one: a text that is not
// blank after trimming. Nothing or a blank text means the server accepted.
bool isServerMessage(const PlainReply& reply);

}  // namespace parlivo::AccountText
