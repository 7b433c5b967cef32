#pragma once

#include <string>

#include "library/DownloadTaskState.h"

namespace parlivo {

// Download identities ("book_<code>", "module__<code>__<module>") and the file locations of a
// download, all directly in the books folder. Codes, ids and module names come from outside:
// a location is built only from names that are safe file names there, and is the empty text
// otherwise or when the books folder cannot be made, so no file step ever reaches the books
// folder itself, outside it, or a bare relative name.
class Resource_RecordOfKindsDownload {
  public:
    static std::string identityOfBookWithEid(const std::string& eid);
    static std::string identityOfUnitWithBookEid_module(const std::string& eid, const std::string& module);
    // The text from the sixth character on ("book_" is not checked).
    static std::string bookEidWithIdentity(const std::string& identity);
    // The second and third pieces of the identity split at every "__" (empty when missing).
    static std::string eidOfUnitsWithIdentity(const std::string& identity);
    static std::string moduleOfUnitsWithIdentity(const std::string& identity);
    // By the text before the first "_".
    static DownloadTaskKind taskKindOfDownload(const std::string& identity);

    static bool pathIsExistInLocal(const std::string& path);
    // The books folder, made when missing; empty when it cannot be made.
    static std::string bookCacheLocalLocation();

    // books/<code>, books/<code>.zip, books/book_<code>_temp (the code trimmed; "null" counts
    // as empty).
    static std::string directoryOfDownloadBookWithEid(const std::string& eid);
    static std::string directoryOfZipDownloadBookWithEid(const std::string& eid);
    static std::string directoryOfCacheBookWithEid(const std::string& eid);
    // books/<code>/ and the module's resume-data and package files; the book id has no part.
    static std::string directoryOfDownloadBookModuleWithEid(const std::string& eid);
    static std::string directoryOfCacheBookModuleCacheWithBookId_eid_module(const std::string& bookId,
                                                                            const std::string& eid,
                                                                            const std::string& module);
    static std::string directoryOfZipDownloadBookModuleWithBookId_eid_module(const std::string& bookId,
                                                                             const std::string& eid,
                                                                             const std::string& module);

    // A piece of a resume-data or module package name: trimmed, "null" as the empty text.
    static std::string normalisedNamePiece(const std::string& piece);
};

}  // namespace parlivo
