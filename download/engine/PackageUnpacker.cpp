/*
 * Extracts downloaded zip archives on a background queue and reports how each went on the main
 * loop. Requests to unpack go through start(), which files them by archive path: the first for a
 * path queues an extraction, later ones add their callback to the same entry. finish() takes the
 * whole list out and posts it as a single main-loop task. The map of waiting callbacks and the
 * queue pointer are guarded by one mutex, which is not held while an archive is being extracted.
 */
#include "download/engine/PackageUnpacker.h"

#include <filesystem>

#include "foundation/AppServices.h"
#include "foundation/ConfigGlobal.h"
#include "library/BookPackageInstaller.h"
#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"
#include "platform/zip/ZipExtractor.h"

namespace parlivo {

namespace {

// A grammar or dictionary request learns only whether its package is in place.
PackageUnpacker::Finished answeringWhether(PackageUnpacker::Done done) {
    // An empty `done` is accepted here: the wrapper around it is not empty, so the request still
    // takes its place in the list and simply answers nobody.
    return [done = std::move(done)](UnpackResult result) {
        if (done) {
            done(result == UnpackResult::Whole);
        }
    };
}

}  // namespace

std::shared_ptr<PackageUnpacker> PackageUnpacker::shared() {
    return SingleInstance<PackageUnpacker>::get();
}

PackageUnpacker::PackageUnpacker() : extractionQueue_(DispatchQueue::global(DispatchQueue::Priority::High)) {}

PackageKind PackageUnpacker::kindOfType(const std::string& type) {
    return text::intValue(type) == 0 ? PackageKind::Grammar : PackageKind::Dictionary;
}

std::string PackageUnpacker::folder(PackageKind kind) {
    return kind == PackageKind::Grammar ? ConfigGlobal::cachePathGrammar() : ConfigGlobal::cachePathDict();
}

std::string PackageUnpacker::archivePath(PackageKind kind) {
    // The archive lies inside the folder it is extracted into, and this path is also the key under
    // which unpack(), follow() and isUnpacking() meet.
    return (std::filesystem::path(folder(kind)) /
            (kind == PackageKind::Grammar ? "tempGrammar.zip" : "tempDict.zip"))
        .string();
}

void PackageUnpacker::unpack(PackageKind kind, Done done) {
    start(
        archivePath(kind), [kind] { return extract(kind) ? UnpackResult::Whole : UnpackResult::Broken; },
        answeringWhether(std::move(done)));
}

bool PackageUnpacker::follow(PackageKind kind, Done done) {
    const std::string archive = archivePath(kind);
    // Lookup and push share one lock, so finish() either finds this callback in the list or has
    // already erased the entry, in which case the caller gets false.
    std::lock_guard lock(mutex_);
    const auto waiting = running_.find(archive);
    if (waiting == running_.end()) {
        return false;
    }
    waiting->second.push_back(answeringWhether(std::move(done)));
    return true;
}

bool PackageUnpacker::isUnpacking(PackageKind kind) const {
    const std::string archive = archivePath(kind);
    std::lock_guard lock(mutex_);
    return running_.count(archive) != 0;
}

void PackageUnpacker::unpackModule(const std::string& zipPath, const std::string& bookFolder, Finished done) {
    // A request that joins a running unpack leaves its `bookFolder` unused: the files go where the
    // first request said.
    start(
        zipPath, [zipPath, bookFolder] { return extractModule(zipPath, bookFolder); }, std::move(done));
}

bool PackageUnpacker::isUnpackingAny() const {
    std::lock_guard lock(mutex_);
    return !running_.empty();
}

void PackageUnpacker::setExtractionQueue(std::shared_ptr<DispatchQueue> queue) {
    std::lock_guard lock(mutex_);
    extractionQueue_ = std::move(queue);
}

std::shared_ptr<DispatchQueue> PackageUnpacker::extractionQueue() const {
    std::lock_guard lock(mutex_);
    return extractionQueue_;
}

bool PackageUnpacker::extract(PackageKind kind) {
    const bool isDictionary = kind == PackageKind::Dictionary;
    const std::string archive = archivePath(kind);
    ZipExtractor extractor;
    if (isDictionary) {
        extractor.onProgress([](std::size_t done, std::size_t count) {
            AppServices::setDictUnzipPercentage(ZipExtractor::percentDone(done, count));
        });
    }
    const bool unpacked = extractor.open(archive).ok() && extractor.extractAll(folder(kind), true).ok();
    // Closed before the removal, since some platforms refuse to delete a file that is still open.
    extractor.close();
    std::error_code ignored;
    // A failed removal neither throws nor changes the answer, which depends on the extraction
    // alone.
    std::filesystem::remove(archive, ignored);
    if (!unpacked && isDictionary) {
        AppServices::setDictUnzipPercentage(0);
    }
    return unpacked;
}

UnpackResult PackageUnpacker::extractModule(const std::string& zipPath, const std::string& bookFolder) {
    if (BookPackageInstaller::unpackModule(zipPath, bookFolder)) {
        return UnpackResult::Whole;
    }
    // The installer deletes a package once it has opened it: one still there did not open.
    std::error_code ignored;
    return std::filesystem::exists(zipPath, ignored) ? UnpackResult::NotOpened : UnpackResult::Broken;
}

void PackageUnpacker::start(const std::string& archive, std::function<UnpackResult()> extraction,
                            Finished done) {
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(mutex_);
        // try_emplace leaves an existing list as it is, so `isNew` is true just for the request
        // that has to queue the extraction.
        auto [waiting, isNew] = running_.try_emplace(archive);
        waiting->second.push_back(std::move(done));
        if (!isNew) {
            return;
        }
        unpacks_.begin();
        queue = extractionQueue_;
    }
    // Queued after the lock is released, because finish() takes the same non-recursive mutex. The
    // shared pointer keeps the unpacker alive until the extraction has been answered.
    queue->async([self = shared_from_this(), archive, extraction = std::move(extraction)] {
        self->finish(archive, extraction());
    });
}

void PackageUnpacker::finish(const std::string& archive, UnpackResult result) {
    // The answers are queued before the unpack stops counting as running or busy, so whoever
    // sees it ended finds them on the main loop.
    std::lock_guard lock(mutex_);
    // The entry is there: start() queues one extraction per entry, and this method alone erases
    // entries.
    const auto found = running_.find(archive);
    MainLoop::main().post([waiting = std::move(found->second), result] {
        for (const auto& done : waiting) {
            if (done) {
                done(result);
            }
        }
    });
    running_.erase(found);
    unpacks_.end();
}

}  // namespace parlivo
