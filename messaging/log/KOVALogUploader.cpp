/*
 * Collects log and database files, packs them into a temporary zip and hands that to the messaging
 * client's resource service. upload drives the run: allFiles maps each source path to its entry
 * name, writeLogZip writes the archive, and one of two callbacks reports the result. Both
 * callbacks share ownership of the TemporaryFile, so it stays alive until the run has ended.
 */
#include "messaging/log/KOVALogUploader.h"

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include "platform/core/Device.h"
#include "platform/core/MainLoop.h"
#include "platform/core/RollingFileSink.h"
#include "platform/core/Sandbox.h"
#include "platform/core/TemporaryFile.h"
#include "platform/im/ImClient.h"
#include "platform/zip/ZipWriter.h"

namespace parlivo {

namespace fs = std::filesystem;

namespace {

// The zip holds the message databases: it is created readable by its owner only, before a
// byte of it is written.
bool createOwnerOnlyFile(const std::string& path) {
    // O_EXCL makes the call fail when something already lies at the path, so an existing file with
    // wider permissions is not reused. Passing 0600 here leaves no moment at which others could
    // open the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// Whether the zip is whole. A file that cannot be read is left out (the rest is still worth
// sending); an archive that cannot be written is not.
bool writeLogZip(const std::string& zipPath, const std::map<std::string, std::string>& files) {
    if (!createOwnerOnlyFile(zipPath)) {
        spdlog::error("log zip {} cannot be created", zipPath);
        return false;
    }
    ZipWriter writer;
    if (const auto opened = writer.open(zipPath); !opened.ok()) {
        spdlog::error("log zip: {}", opened.description());
        return false;
    }
    bool whole = true;
    for (const auto& [path, name] : files) {
        if (const auto added = writer.addFile(name, path); !added.ok()) {
            spdlog::error("log zip: {}", added.description());
            // Once false, the result stays false. If the second of three files ends in
            // CannotWrite, the third is still tried and the archive still closed, but the function
            // returns false.
            whole = whole && added.status != ZipStatus::CannotWrite;
        }
    }
    // A failed close makes the zip unusable even when every file was added.
    if (const auto closed = writer.close(); !closed.ok()) {
        spdlog::error("log zip: {}", closed.description());
        return false;
    }
    return whole;
}

}  // namespace

void KOVALogUploader::upload(Completion completion) const {
    // The zip holds the message databases: it goes once the upload has ended, however it ended.
    const auto zip = std::make_shared<TemporaryFile>(zipFilepath());
    if (!writeLogZip(zip->path(), allFiles())) {
        // Posted to the main loop so that this error reaches the completion on the same thread as
        // an upload's result.
        MainLoop::main().post([completion = std::move(completion), zip] {
            zip->remove();
            if (completion) {
                completion({}, ImError{kImErrorBadFile, "the log zip could not be written"});
            }
        });
        return;
    }
    ImClient::instance()->resourceService()->upload(
        zip->path(), [completion = std::move(completion), zip](const std::string& url,
                                                               const std::optional<ImError>& error) {
            if (completion) {
                completion(url, error);
            }
            // Removed after the completion, so the zip still exists while the completion runs.
            zip->remove();
        });
}

std::string KOVALogUploader::zipFilepath() {
    return (fs::path(Sandbox::current().tmpPath()) / (Device::makeUuid() + ".zip")).string();
}

std::map<std::string, std::string> KOVALogUploader::allFiles() {
    std::map<std::string, std::string> files;
    // For a log file at /a/b/c/x.log the walk starts at /a/b.
    const auto root = fs::path(ImClient::instance()->currentLogFilePath()).parent_path().parent_path();
    std::error_code error;
    // The error code overloads keep the walk from throwing. An error, such as a missing root, ends
    // the loop, and the files found so far are kept.
    for (fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error),
         end;
         !error && walk != end; walk.increment(error)) {
        const auto& path = walk->path();
        // Separate from the walk's own error, so one entry that cannot be examined is passed over
        // without ending the loop.
        std::error_code unreadable;
        if (!walk->is_regular_file(unreadable)) {
            continue;
        }
        if (path.extension() == ".log") {
            files[path.string()] = path.filename().string();
        } else if (path.extension() == ".db") {
            // The folder's name keeps databases of the same name apart: u1/m.db and u2/m.db become
            // u1_m.db and u2_m.db.
            files[path.string()] = path.parent_path().filename().string() + "_" + path.filename().string();
        }
    }
    for (const auto& sink : spdlog::default_logger()->sinks()) {
        if (const auto fileLogger = std::dynamic_pointer_cast<RollingFileSink>(sink)) {
            // Flushed first, so that lines still buffered are in the file when the zip reads it.
            fileLogger->flush();
            const fs::path current(fileLogger->currentLogFilePath());
            files[current.string()] = current.filename().string();
        }
    }
    return files;
}

}  // namespace parlivo
