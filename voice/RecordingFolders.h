#pragma once

#include <optional>
#include <string>

namespace parlivo::recordingfolders {

// The best takes of a module's sentences: the module's folder in its book + "yypc/"; none for
// a book code that is not one folder name.
std::optional<std::string> bestRecordingsFolder(const std::string& bookCode, const std::string& moduleName);

// The latest takes of every sentence of every book: the caches folder + "/mscRecord".
std::string workingRecordingsFolder();

}  // namespace parlivo::recordingfolders
