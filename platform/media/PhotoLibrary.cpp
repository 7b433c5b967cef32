/*
 * Copies a video into the album folder during the call and posts the outcome to the main loop
 * afterwards. Only a successful copy joins saved_, whose length in turn numbers the next file.
 */
#include "platform/media/PhotoLibrary.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

PhotoLibrary& PhotoLibrary::shared() {
    return *SingleInstance<PhotoLibrary>::get(
        [] { return std::shared_ptr<PhotoLibrary>(new PhotoLibrary()); });
}

void PhotoLibrary::writeVideoAtPathToSavedPhotosAlbum(const std::string& path, Completion completion) {
    callLog_.record("writeVideoAtPathToSavedPhotosAlbum", {path});
    std::optional<PhotoLibraryError> error;
    if (failure_) {
        error = PhotoLibraryError{*failure_, "the album refused the video"};
        // Cleared once used, so one request fails one write; that write touches no files.
        failure_.reset();
    } else {
        namespace fs = std::filesystem;
        const fs::path album = fs::path(Sandbox::current().mediaPath()) / "SavedPhotos";
        // The number keeps equal names apart: a first "a.mov" becomes "1_a.mov", a second
        // "2_a.mov".
        const fs::path copy =
            album / (std::to_string(saved_.size() + 1) + "_" + fs::path(path).filename().string());
        std::error_code failed;
        fs::create_directories(album, failed);
        if (!failed && fs::is_regular_file(path, failed)) {
            failed = fileio::copyFileOwnerOnly(path, copy.string(), true);
        } else if (!failed) {
            // Needed for a path such as a folder, which is no regular file yet raises no error:
            // with failed left empty, the write would count as saved.
            failed = std::make_error_code(std::errc::no_such_file_or_directory);
        }
        if (failed) {
            error = PhotoLibraryError{kPhotoLibraryWriteFailed, failed.message()};
        } else {
            saved_.push_back(copy.string());
        }
    }
    MainLoop::main().post([completion = std::move(completion), error] {
        if (completion) {
            completion(error);
        }
    });
}

}  // namespace parlivo
