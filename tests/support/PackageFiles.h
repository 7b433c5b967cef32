#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Value.h"

// What the package builders share: XML text, files on disk and zips of a staged folder.
namespace parlivo::testing {

std::string xmlEscaped(const std::string& text);
// <name>escaped value</name>
std::string xmlTextElement(const char* name, const std::string& value);
Data bytesOf(const std::string& text);
// Writes the file, making its folders.
void writePackageFile(const std::filesystem::path& path, const Data& bytes);

// The bytes of a zip of these entries (name, contents), stored uncompressed in that order, so a
// test can find an entry's bytes in it.
std::string zipWith(const std::vector<std::pair<std::string, std::string>>& entries);
// Lets `writeInto` fill a temporary folder, then zips its sub-folder `folder` ("" for all of
// it) at `zipPath`, the entries named below `folder` as they are on disk.
void zipStagedFolder(const std::string& folder, const std::string& zipPath,
                     const std::function<void(const std::string& stagingFolder)>& writeInto);

}  // namespace parlivo::testing
