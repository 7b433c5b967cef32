#pragma once

#include <string>

namespace parlivo {

// The messaging folders: Documents/<application key>/ for the application, inside it one
// folder per signed-in account, and the account's "image" and "video" folders.
class KOVAFileLocationHelper {
  public:
    // Created (and excluded from backup) on the first call, then answered from the cache;
    // ends in "/".
    static std::string getAppDocumentPath();

    // The current account's folder, created when missing; ends in "/". Empty (no folder)
    // without an account, or for one that is not a plain folder name ("/" or ".." in it); the
    // folders and paths below are then empty too.
    static std::string userDirectory();
    static std::string resourceDir(const std::string& name);
    static std::string filepathForImage(const std::string& filename);
    static std::string filepathForVideo(const std::string& filename);
    static std::string filepathForDir_filename(const std::string& dirname, const std::string& filename);
    // 32 lower-case hexadecimal characters, then "." and the extension when it is not empty.
    static std::string genFilenameWithExt(const std::string& ext);
    static std::string getAppTempPath();
    static bool addSkipBackupAttributeToItemAtURL(const std::string& path);
};

}  // namespace parlivo
