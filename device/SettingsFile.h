#pragma once

#include <optional>
#include <string>

namespace parlivo {

// Loads the settings file named with --settings (which must exist), else the home's
// settings.json when there is one. Every address setting must be an http or https address
// (std::runtime_error otherwise); a key the application does not read is a name written
// wrong, and a warning names it.
void loadSettingsFile(const std::optional<std::string>& named);

// For a server named on the command line or in the settings: a warning for each of its keys that
// the settings lack, since its requests go without them. A launch that names no server reaches
// none with them (the local server brings its own), so it is not warned.
void warnOfMissingServerKeys();

}  // namespace parlivo
