/*
 * Builds the quoted name in one pass over its characters.
 */
#include "platform/db/SqliteIdentifier.h"

namespace parlivo {

std::string sqliteQuotedIdentifier(std::string_view name) {
    std::string quoted;
    // Room for the outer quotes only: a"b reserves 5 characters but becomes "a""b", which takes 6.
    quoted.reserve(name.size() + 2);
    quoted.push_back('"');
    for (const char c : name) {
        quoted.push_back(c);
        if (c == '"') {
            quoted.push_back('"');
        }
    }
    quoted.push_back('"');
    return quoted;
}

}  // namespace parlivo
