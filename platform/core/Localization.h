#pragma once

#include <string>

namespace parlivo {

// The application's string table (the bundle's "Localizable.json": key to text). A key that
// has no entry answers the key itself, so fixed Chinese interface texts show as written.
std::string localizedString(const std::string& key);

}  // namespace parlivo
