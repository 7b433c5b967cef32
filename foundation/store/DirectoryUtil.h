#pragma once

#include <string>

namespace parlivo {

// Names the standard folders of the application's sandbox. Only `touch` creates anything.
class DirectoryUtil {
  public:
    static std::string bundlePath();
    static std::string appPath();
    // The caches folder (not the documents folder): the application database lies here.
    static std::string docPath();
    static std::string libPrefPath();  // the library folder + "/Preference"
    static std::string libCachePath();
    static std::string tmpPath();

    // Creates a folder, with every missing parent, where nothing exists yet and answers
    // whether that worked; where something exists already it answers NO and changes nothing.
    static bool touch(const std::string& path);

    // Marks an existing item as excluded from backups: on this platform the extended
    // attribute "user.parlivo.skip-backup" = "1". Answers whether it could be set; NO for a
    // path where nothing exists, and NO where the file system refuses user attributes.
    static bool addSkipBackupAttributeToItemAtPath(const std::string& path);
};

}  // namespace parlivo
