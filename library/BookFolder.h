#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parlivo::bookfolder {

// True when the text can name one entry directly inside the books folder: not empty, not
// "." or "..", and without "/", "\" or NUL. Book ids, book codes and module names come from
// the server and become file and folder names there; any other text could reach outside the
// books folder or name the books folder itself.
bool isSafePathComponent(std::string_view name);

// The entry `name` inside the books folder; none when the name is not a safe component.
std::optional<std::string> pathInBooksFolder(std::string_view name);

// The books folder, made with its parents when missing; none when it cannot be made.
std::optional<std::string> booksFolder();

// The path of the entry `name` inside the books folder (the folder made when missing),
// followed by `suffix`; empty when the name is not a safe component or the folder cannot be
// made.
std::string entryInBooksFolder(std::string_view name, std::string_view suffix = {});

// Removes the file or folder at `path` when it lies inside the books folder, below it; the
// books folder itself, anything outside it and the empty path are left alone. Errors are
// ignored.
void removeInBooksFolder(const std::string& path);

}  // namespace parlivo::bookfolder
