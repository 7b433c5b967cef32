#pragma once

#include <string>
#include <string_view>

namespace parlivo {

// A table or column name as SQL text: in double quotes, any double quote inside doubled, so a
// name that is also a keyword ("order", "group") or holds other characters still names itself.
std::string sqliteQuotedIdentifier(std::string_view name);

}  // namespace parlivo
