// Arbitrary bytes as a zip archive, unpacked into a fresh folder. Beyond memory errors it
// checks the extractor's promises: nothing appears beside the folder, nothing in it is a
// symbolic link, no more bytes are written than the cap allows, progress counts up one entry
// at a time, and success comes exactly when the last entry has been reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>
#include <stdlib.h>

#include "platform/zip/ZipExtractor.h"

namespace {

namespace fs = std::filesystem;

constexpr parlivo::ZipLimits kLimits{1000, 8 << 20};

// One working folder per process, removed at exit, in memory where the system has a memory
// file system (every input writes its archive and its files: on a disk that halves the rate);
// logging off for speed.
const fs::path& workFolder() {
    static const fs::path folder = [] {
        std::string pattern =
            (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/parlivo-zip-fuzz-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        std::atexit([] { fs::remove_all(workFolder()); });
        spdlog::set_level(spdlog::level::off);  // every refused input would log a warning
        return fs::path(pattern);
    }();
    return folder;
}

// Aborts when anything but the archive and the output folder is in the working folder, or
// when the output holds a link or more bytes than the cap.
void checkWhatWasWritten(const fs::path& work, const fs::path& archive, const fs::path& out) {
    for (const auto& entry : fs::directory_iterator(work)) {
        if (entry.path() != archive && entry.path() != out) {
            std::abort();
        }
    }
    std::uintmax_t bytes = 0;
    if (fs::exists(out)) {
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            if (entry.is_symlink()) {
                std::abort();
            }
            if (entry.is_regular_file()) {
                bytes += entry.file_size();
            }
        }
    }
    if (bytes > kLimits.maxTotalBytes) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& work = workFolder();
    const fs::path archive = work / "in.zip";
    const fs::path out = work / "out";
    fs::remove_all(out);
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    parlivo::ZipExtractor extractor(kLimits);
    std::size_t lastDone = 0;
    bool lastReported = false;
    extractor.onProgress([&](std::size_t done, std::size_t count) {
        if (done != lastDone + 1 || done > count) {
            std::abort();
        }
        lastDone = done;
        lastReported = done == count;
    });
    if (extractor.open(archive.string()).ok()) {
        const parlivo::ZipResult result = extractor.extractAll(out.string(), true);
        if (result.ok() != lastReported) {
            std::abort();
        }
    }
    checkWhatWasWritten(work, archive, out);
    fs::remove_all(out);
    return 0;
}
