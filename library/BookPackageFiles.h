#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/BookFileCache.h"

namespace parlivo {

// Where the files of an unpacked book package lie and how they are read. A book's folder is
// the books cache folder joined with the book code; every file is stored under the MD5 of its
// logical path, a module unit's files inside the folder named by the 16-character MD5 of the
// unit name. Only the book code reaches the path unhashed, so a code that is not one plain
// folder name ("..", "a/b", "/etc", a NUL byte, the empty text) has no folder: every file of
// such a book reads as missing and no path into it is made.
class BookPackageFiles {
  public:
    // The book's folder, none for a code that is not one plain folder name.
    static std::optional<std::string> bookFolder(const std::string& bookCode);
    // Book folder + "/" + MD5String(logicalPath).
    static std::optional<std::string> bookFilePath(const std::string& bookCode, std::string_view logicalPath);
    // Book folder + "/" + MD5String16(unitName) + "/", the prefix of every stored name of the unit.
    static std::optional<std::string> unitFolderPath(const std::string& bookCode,
                                                     const std::string& unitName);
    // The unit folder path + MD5String(logicalPath).
    static std::optional<std::string> unitFilePath(const std::string& bookCode, const std::string& unitName,
                                                   std::string_view logicalPath);

    // Logical paths of the page layout files; numbers in three digits or more.
    static std::string mainCoverLayout();
    static std::string coverLayout(std::int32_t cover);
    static std::string contentPageLayout(std::int32_t page);
    static std::string appendLayout(std::int32_t append);
    static std::string backCoverLayout();

    // The whole file as UTF-8 text; none when it is missing, cannot be read or is not UTF-8.
    static std::optional<std::string> readText(const std::string& path);
    // The file through MarkupDictParser; none when it cannot be read or is not well-formed XML.
    static SharedDictionary readDictionary(const std::string& path, unsigned options = 0);
    // The book-level file of the logical path through MarkupDictParser.
    static SharedDictionary readBookDictionary(const std::string& bookCode, std::string_view logicalPath,
                                               unsigned options = 0);
};

}  // namespace parlivo
