#include "platform/core/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include <pwd.h>
#include <unistd.h>

#include "platform/core/OwnerOnlyHome.h"

namespace parlivo {

namespace {

constexpr const char* kDocuments = "Documents";
constexpr const char* kLibrary = "Library";
constexpr const char* kTmp = "tmp";
constexpr const char* kApplications = "Applications";
constexpr const char* kMedia = "Media";
constexpr const char* kSettings = "settings.json";

std::string joined(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

std::mutex& sandboxMutex() {
    static std::mutex mutex;
    return mutex;
}

// The current sandbox; replaced in place so that references to it stay valid.
std::optional<Sandbox>& currentSandbox() {
    static std::optional<Sandbox> sandbox;
    return sandbox;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string userHome() {
    auto home = environment("HOME");
    if (!home.empty()) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    throw std::runtime_error("cannot find the home folder: $HOME is not set and the user has no entry");
}

// The folder the application names itself, when neither the user nor the environment names one.
std::string defaultHome() {
    return userHome() + "/.local/share/parlivo";
}

// A folder's path without "." or "..", a repeated or a trailing separator.
std::filesystem::path folderPath(const std::string& path) {
    const auto normal = std::filesystem::absolute(path).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

HomeNamedBy namedBy(const std::string& home) {
    try {
        return folderPath(home) == folderPath(defaultHome()) ? HomeNamedBy::Parlivo : HomeNamedBy::User;
    } catch (const std::runtime_error&) {
        return HomeNamedBy::User;  // no user's home folder, so no default one
    }
}

}  // namespace

HomeLock Sandbox::setUp(const std::string& home) {
    if (home.empty()) {
        throw std::invalid_argument("Sandbox::setUp: the home folder is empty");
    }
    Sandbox sandbox(home);
    // What the application makes at the home's top: the sandbox's folders, the settings file (which
    // the user may write first), the photo library's saved pictures and the lock. Only it makes
    // the lock and the Library's folders. Library/.home-walked records that a start walked the whole
    // home, which later starts skip.
    const HomeLayout layout{
        {sandbox.documentsPath(), sandbox.libraryPath(), sandbox.cachesPath(), sandbox.preferencesPath(),
         sandbox.tmpPath()},
        {kDocuments, kLibrary, kTmp, kApplications, kMedia, kSettings, HomeLock::kFileName},
        {kSettings},
        {sandbox.cachesPath(), sandbox.preferencesPath(), joined(home, HomeLock::kFileName)},
        sandbox.libraryPath() + "/.home-walked",
    };
    HomeLock homeLock = makeOwnerOnlyHome(home, layout, ::geteuid(), namedBy(home));
    std::lock_guard lock(sandboxMutex());
    currentSandbox() = std::move(sandbox);
    return homeLock;
}

const Sandbox& Sandbox::current() {
    std::lock_guard lock(sandboxMutex());
    if (!currentSandbox()) {
        throw std::logic_error("Sandbox::current() called before Sandbox::setUp()");
    }
    return *currentSandbox();
}

std::string Sandbox::resolveHome(const std::optional<std::string>& explicitHome) {
    std::string home;
    if (explicitHome && !explicitHome->empty()) {
        home = *explicitHome;
    } else if (home = environment("PARLIVO_HOME"); home.empty()) {
        home = defaultHome();
    }
    // Paths under the home are stored (resume data, the partial files it names): relative, they
    // would point elsewhere once the application is started from another folder.
    return std::filesystem::absolute(home).string();
}

std::string Sandbox::documentsPath() const {
    return joined(home_, kDocuments);
}

std::string Sandbox::libraryPath() const {
    return joined(home_, kLibrary);
}

std::string Sandbox::cachesPath() const {
    return libraryPath() + "/Caches";
}

std::string Sandbox::preferencesPath() const {
    return libraryPath() + "/Preferences";
}

std::string Sandbox::applicationPath() const {
    return joined(home_, kApplications);
}

std::string Sandbox::mediaPath() const {
    return joined(home_, kMedia);
}

std::string Sandbox::settingsPath() const {
    return joined(home_, kSettings);
}

std::string Sandbox::tmpPath() const {
    return joined(home_, kTmp) + "/";
}

std::string Sandbox::bundlePath() {
    return PARLIVO_RESOURCE_DIR;
}

std::string Sandbox::generatedResourcesPath() {
    return PARLIVO_GENERATED_RESOURCE_DIR;
}

}  // namespace parlivo
