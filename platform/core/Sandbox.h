#pragma once

#include <optional>
#include <string>

#include "platform/core/HomeLock.h"

namespace parlivo {

// The application's sandbox under its home folder:
//   Documents/  Library/Caches/  Library/Preferences/  tmp/
// plus the bundle (read-only application resources). Every path of the application is
// derived from here; nothing writes outside the home folder.
class Sandbox {
  public:
    // Creates the folders under `home` (and `home` itself) and makes it the current sandbox. The
    // home is the running user's alone (makeOwnerOnlyHome): from here on the process creates its
    // files owner-only, and a home another user owns or can write, or a folder of other files, is
    // refused (HomeRefused); the default home (~/.local/share/parlivo), which the application
    // names itself, is its own whatever of its names it holds. Answers the home's lock, which a
    // process that is to change files in the home keeps while it runs.
    static HomeLock setUp(const std::string& home);
    static const Sandbox& current();

    // The home folder, made absolute from the working folder: the explicit one, else
    // $PARLIVO_HOME, else ~/.local/share/parlivo.
    static std::string resolveHome(const std::optional<std::string>& explicitHome);

    const std::string& homePath() const { return home_; }
    std::string documentsPath() const;    // home/Documents
    std::string libraryPath() const;      // home/Library
    std::string cachesPath() const;       // home/Library/Caches
    std::string preferencesPath() const;  // home/Library/Preferences
    std::string applicationPath() const;  // home/Applications (the user-domain application folder)
    std::string mediaPath() const;        // home/Media (the photo library's own pictures)
    std::string settingsPath() const;     // home/settings.json
    std::string tmpPath() const;          // home/tmp, with a trailing slash as the platform gives it
    // The application's read-only resources (string tables, bundled files).
    static std::string bundlePath();
    // The resources written at build time (the romanisation table "pinyin.bin").
    static std::string generatedResourcesPath();

  private:
    explicit Sandbox(std::string home) : home_(std::move(home)) {}
    std::string home_;
};

}  // namespace parlivo
