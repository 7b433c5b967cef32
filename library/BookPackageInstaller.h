#pragma once

#include <optional>
#include <string>

namespace parlivo {

// Puts downloaded book and module packages in place in the books folder. Both run
// synchronously on the calling thread (the download's transfer queue, which runs one at a
// time) and answer YES only once the package's files are all in place. Book ids and module
// names must be safe names (bookfolder::isSafePathComponent); others are refused.
class BookPackageInstaller {
  public:
    // A whole book. The package is copied to "<bookId>.zip" in the books folder, unpacked
    // into a hidden sibling folder, and that folder then takes the place of the book's
    // folder in one step; the zip is removed once it has been read. Whatever fails, and
    // wherever the process stops, the book's previous folder stays as it was. NO when the
    // package cannot be copied, cannot be opened as an archive (the zip then stays), holds no
    // entries or fails to extract.
    static bool installBook(const std::string& packagePath, const std::string& bookId);

    // The unpacking step of installBook, for a package already copied to `zipPath`: unpacked
    // into a hidden sibling of `bookFolder`, which then takes its place in one step. NO, with
    // the previous folder as it was, when the archive does not open (the zip then stays), holds
    // no entries or fails to extract.
    static bool unpackBook(const std::string& zipPath, const std::string& bookFolder);

    // A module of a book. The package is copied to "<bookId>_<moduleName>_moduletemp.zip"
    // ("moduletemp.zip" without a module name), so two modules of one book never share it,
    // and unpacked into the book's folder (unpackModule); the zip is removed once it has been
    // read. NO as for a whole book.
    static bool installModule(const std::string& packagePath, const std::string& bookId,
                              const std::optional<std::string>& moduleName);

    // The unpacking step of installModule, for a package at `zipPath`: extracted into a
    // hidden folder of its own beside the book's folder, whose entries then replace those of
    // the same names in the book's folder (made when missing). NO, with the book's folder as
    // it was, when the archive does not open (the zip then stays), holds no entries or fails
    // to extract.
    static bool unpackModule(const std::string& zipPath, const std::string& bookFolder);
};

}  // namespace parlivo
