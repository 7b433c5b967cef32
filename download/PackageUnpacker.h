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

// Unpacks the grammar or dictionary archive waiting in its cache folder, at most one unpack
// per package at a time: a second request while one runs joins it instead of writing the same
// files again. It belongs to no screen, so a page built after a tab reset can follow the
// unpack an earlier page started.
//
// An unpack succeeds only when every entry of a non-empty archive is in place (existing files
// of the same names replaced, others kept). The archive is deleted either way. While the
// dictionary unpacks, the application delegate's `dictUnzipPercentage` follows the entries
// done; a failure sets it back to 0.
class PackageUnpacker : public std::enable_shared_from_this<PackageUnpacker> {
  public:
    // Runs once per request, on the main thread.
    using Done = std::function<void(bool unpacked)>;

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

    // Where the extraction runs: the high-priority global queue unless a test holds it on
    // a queue of its own.
    void setExtractionQueue(std::shared_ptr<DispatchQueue> queue);

  private:
    static bool extract(PackageKind kind);
    void finish(PackageKind kind, bool unpacked);

    mutable std::mutex mutex_;
    std::shared_ptr<DispatchQueue> extractionQueue_;
    // The requests waiting for each running unpack.
    std::map<PackageKind, std::vector<Done>> running_;
    // One count per running unpack.
    const BusyCounter unpacks_{"PackageUnpacker unpacks"};
};

}  // namespace parlivo
