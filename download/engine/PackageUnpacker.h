#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/BusyRegistry.h"
#include "platform/core/DispatchQueue.h"

namespace parlivo {

// The two packages that live beside the books: the grammar library and the dictionary.
enum class PackageKind { Grammar, Dictionary };

// How the unpack of a module package ended.
enum class UnpackResult { Whole, NotOpened, Broken };

// Unpacks the archives waiting in the cache folders: the grammar library and the dictionary
// in their own folders, and module packages into their book's folder. At most one unpack per
// archive runs at a time: a second request while one runs joins it instead of writing the same
// files again. It belongs to no screen, so a page built after a tab reset can follow the
// unpack an earlier page started.
//
// A grammar or dictionary unpack succeeds only when every entry of a non-empty archive is in
// place (existing files of the same names replaced, others kept). The archive is deleted
// either way. While the dictionary unpacks, the application delegate's `dictUnzipPercentage`
// follows the entries done; a failure sets it back to 0.
class PackageUnpacker : public std::enable_shared_from_this<PackageUnpacker> {
  public:
    // Runs once per request, on the main thread.
    using Done = std::function<void(bool unpacked)>;
    using Finished = std::function<void(UnpackResult result)>;

    static std::shared_ptr<PackageUnpacker> shared();

    PackageUnpacker();

    // The package of a downloader type text: 0 is the grammar library, any other number the
    // dictionary.
    static PackageKind kindOfType(const std::string& type);
    static std::string folder(PackageKind kind);
    static std::string archivePath(PackageKind kind);

    // Starts unpacking the package's archive, or joins the unpack of it already running.
    void unpack(PackageKind kind, Done done);
    // Joins a running unpack of the package; false, and `done` never runs, when none runs.
    bool follow(PackageKind kind, Done done);
    bool isUnpacking(PackageKind kind) const;

    // Starts unpacking the module package at `zipPath` into the book's folder (entries of the
    // same names replaced, others kept), or joins the unpack of it already running. A package
    // that does not open stays where it is; one that opens is deleted whatever comes of it.
    void unpackModule(const std::string& zipPath, const std::string& bookFolder, Finished done);
    // Whether any archive is being unpacked.
    bool isUnpackingAny() const;

    // Where the extraction runs: the high-priority global queue unless a test holds it on
    // a queue of its own.
    void setExtractionQueue(std::shared_ptr<DispatchQueue> queue);
    // That queue, for the download engines' own package extractions.
    std::shared_ptr<DispatchQueue> extractionQueue() const;

  private:
    static bool extract(PackageKind kind);
    static UnpackResult extractModule(const std::string& zipPath, const std::string& bookFolder);
    // Runs `extraction` on the extraction queue unless an unpack of the archive runs already;
    // `done` gets its result either way.
    void start(const std::string& archive, std::function<UnpackResult()> extraction, Finished done);
    void finish(const std::string& archive, UnpackResult result);

    mutable std::mutex mutex_;
    std::shared_ptr<DispatchQueue> extractionQueue_;
    // The requests waiting for each running unpack, by archive path.
    std::map<std::string, std::vector<Finished>> running_;
    // One count per running unpack.
    const BusyCounter unpacks_{"PackageUnpacker unpacks"};
};

}  // namespace parlivo
