#pragma once

#include <string>

#include "platform/core/Value.h"

namespace parlivo::ReplyEnvelope {

// The text that stands for a refusal whose message is missing or blank: a refusal must
// never read as the empty text, which callers take for success.
inline constexpr const char* kBlankRefusal = "操作失败";

// "success" read as a boolean (absent: NO).
bool succeeded(const Value& reply);
// "success" read as an integer, any value but 0 counting as success.
bool succeededAsInteger(const Value& reply);
// The server's message of a refused reply: the "data" text, or kBlankRefusal when "data" is
// missing, null or blank.
std::string refusalMessage(const Value& reply);

}  // namespace parlivo::ReplyEnvelope
