/*
 * Unpacks the grammar or dictionary archive into its cache folder, with one extraction per kind at
 * a time. unpack() starts one or joins the one running, follow() only joins, and finish() answers
 * the waiting callers on the main loop with the same result. The mutex guards the waiting lists
 * and the queue pointer but is not held during extraction.
 */
#include "download/PackageUnpacker.h"

#include <filesystem>

#include "app/AppDelegate.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"
#include "platform/zip/ZipExtractor.h"

namespace parlivo {

namespace {

void setDictUnzipPercentage(int percentage) {
    if (const auto delegate = AppDelegate::shared()) {
        delegate->setDictUnzipPercentage(percentage);
    }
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
    return (std::filesystem::path(folder(kind)) /
            (kind == PackageKind::Grammar ? "tempGrammar.zip" : "tempDict.zip"))
        .string();
}

void PackageUnpacker::unpack(PackageKind kind, Done done) {
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(mutex_);
        // An existing list is left as it is, so two calls for one kind give one extraction and two
        // answers.
        auto [waiting, isNew] = running_.try_emplace(kind);
        waiting->second.push_back(std::move(done));
        if (!isNew) {
            return;
        }
        unpacks_.begin();
        // Copied under the lock because setExtractionQueue() may swap it. The work is queued after
        // unlocking, since finish() takes the same mutex.
        queue = extractionQueue_;
    }
    queue->async([self = shared_from_this(), kind] { self->finish(kind, extract(kind)); });
}

bool PackageUnpacker::follow(PackageKind kind, Done done) {
    std::lock_guard lock(mutex_);
    const auto waiting = running_.find(kind);
    if (waiting == running_.end()) {
        return false;
    }
    waiting->second.push_back(std::move(done));
    return true;
}

bool PackageUnpacker::isUnpacking(PackageKind kind) const {
    std::lock_guard lock(mutex_);
    return running_.count(kind) != 0;
}

void PackageUnpacker::setExtractionQueue(std::shared_ptr<DispatchQueue> queue) {
    std::lock_guard lock(mutex_);
    extractionQueue_ = std::move(queue);
}

bool PackageUnpacker::extract(PackageKind kind) {
    const bool isDictionary = kind == PackageKind::Dictionary;
    const std::string archive = archivePath(kind);
    ZipExtractor extractor;
    if (isDictionary) {
        extractor.onProgress([](std::size_t done, std::size_t count) {
            setDictUnzipPercentage(ZipExtractor::percentDone(done, count));
        });
    }
    // A failed open skips the extraction.
    const bool unpacked = extractor.open(archive).ok() && extractor.extractAll(folder(kind), true).ok();
    extractor.close();
    std::error_code ignored;
    // The archive goes whether or not it unpacked, after close() has let go of it; another attempt
    // needs a new one.
    std::filesystem::remove(archive, ignored);
    if (!unpacked && isDictionary) {
        setDictUnzipPercentage(0);
    }
    return unpacked;
}

void PackageUnpacker::finish(PackageKind kind, bool unpacked) {
    // The answers are queued before the unpack stops counting as running or busy, so whoever
    // sees it ended finds them on the main loop.
    std::lock_guard lock(mutex_);
    const auto found = running_.find(kind);
    // The list is moved out before its entry is erased, and the callbacks run later without the
    // lock, so they may call unpack() again.
    MainLoop::main().post([waiting = std::move(found->second), unpacked] {
        for (const auto& done : waiting) {
            if (done) {
                done(unpacked);
            }
        }
    });
    running_.erase(found);
    unpacks_.end();
}

}  // namespace parlivo
