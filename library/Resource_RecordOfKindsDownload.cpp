/*
 * Turns book codes and module names into download identities and back, and into paths in the books
 * folder. An identity is built from its parts when a download is set up and taken apart again to
 * learn its kind, code and module. Paths come from the bookfolder helpers, and an empty path means
 * there is no usable location, which pathIsExistInLocal answers with false.
 */
#include "library/Resource_RecordOfKindsDownload.h"

#include <filesystem>

#include "library/BookFolder.h"
#include "platform/core/Text.h"

namespace parlivo {

namespace {

// Pieces of a module identity between its "__" separators.
std::string unitIdentityPiece(const std::string& identity, std::size_t index) {
    // For "module__b1__u2" and index 1, the first separator is at 6, so start moves to 8; the next
    // is at 10, and the two characters between them, "b1", are returned.
    std::size_t start = 0;
    for (std::size_t piece = 0;; ++piece) {
        const std::size_t end = identity.find("__", start);
        // Tested before the end check so that the last piece, which has no separator after it, is
        // still returned.
        if (piece == index) {
            return identity.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        // The text ran out before the wanted piece, as with "book_b1" and index 1.
        if (end == std::string::npos) {
            return {};
        }
        start = end + 2;
    }
}

}  // namespace

std::string Resource_RecordOfKindsDownload::identityOfBookWithEid(const std::string& eid) {
    return "book_" + eid;
}

std::string Resource_RecordOfKindsDownload::identityOfUnitWithBookEid_module(const std::string& eid,
                                                                             const std::string& module) {
    return "module__" + eid + "__" + module;
}

std::string Resource_RecordOfKindsDownload::bookEidWithIdentity(const std::string& identity) {
    // The length test keeps substr from throwing on text shorter than the five characters of
    // "book_".
    return identity.size() > 5 ? identity.substr(5) : std::string();
}

std::string Resource_RecordOfKindsDownload::eidOfUnitsWithIdentity(const std::string& identity) {
    return unitIdentityPiece(identity, 1);
}

std::string Resource_RecordOfKindsDownload::moduleOfUnitsWithIdentity(const std::string& identity) {
    return unitIdentityPiece(identity, 2);
}

DownloadTaskKind Resource_RecordOfKindsDownload::taskKindOfDownload(const std::string& identity) {
    // Without any "_" the whole text is the prefix, so a bare "book" also counts as a book.
    const std::string prefix = identity.substr(0, identity.find('_'));
    if (prefix == "book") {
        return DownloadTaskKindBook;
    }
    if (prefix == "module") {
        return DownloadTaskKindModule;
    }
    return DownloadTaskKindUnknown;
}

bool Resource_RecordOfKindsDownload::pathIsExistInLocal(const std::string& path) {
    std::error_code ignored;
    // The link itself is looked at, not its target, so a dangling link counts as existing. An
    // error gives an unknown status, which reads as not existing.
    return !path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::string Resource_RecordOfKindsDownload::bookCacheLocalLocation() {
    return bookfolder::booksFolder().value_or("");
}

std::string Resource_RecordOfKindsDownload::normalisedNamePiece(const std::string& piece) {
    const std::string trimmed = text::trimmed(piece);
    // Compared after trimming, so " null " becomes empty too.
    return trimmed == "null" ? std::string() : trimmed;
}

std::string Resource_RecordOfKindsDownload::directoryOfDownloadBookWithEid(const std::string& eid) {
    return bookfolder::entryInBooksFolder(eid);
}

std::string Resource_RecordOfKindsDownload::directoryOfZipDownloadBookWithEid(const std::string& eid) {
    // The bare code is checked first, because with the suffix added even an empty code would be a
    // non-empty name, ".zip".
    return bookfolder::isSafePathComponent(eid) ? bookfolder::entryInBooksFolder(eid + ".zip")
                                                : std::string();
}

std::string Resource_RecordOfKindsDownload::directoryOfCacheBookWithEid(const std::string& eid) {
    return bookfolder::entryInBooksFolder("book_" + normalisedNamePiece(eid) + "_temp");
}

std::string Resource_RecordOfKindsDownload::directoryOfDownloadBookModuleWithEid(const std::string& eid) {
    return bookfolder::entryInBooksFolder(eid, "/");
}

std::string Resource_RecordOfKindsDownload::directoryOfCacheBookModuleCacheWithBookId_eid_module(
    const std::string&, const std::string& eid, const std::string& module) {
    // Code "b1" and module "u2" give "book_unit_b1_u2_temp"; the package file differs only in its
    // ending.
    return bookfolder::entryInBooksFolder("book_unit_" + normalisedNamePiece(eid) + "_" +
                                          normalisedNamePiece(module) + "_temp");
}

std::string Resource_RecordOfKindsDownload::directoryOfZipDownloadBookModuleWithBookId_eid_module(
    const std::string&, const std::string& eid, const std::string& module) {
    return bookfolder::entryInBooksFolder("book_unit_" + normalisedNamePiece(eid) + "_" +
                                          normalisedNamePiece(module) + ".zip");
}

}  // namespace parlivo
