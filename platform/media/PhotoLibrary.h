#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"

namespace parlivo {

struct PhotoLibraryError {
    int code = 0;
    std::string message;
};

// The code of a write that failed: the file could not be read or copied.
inline constexpr int kPhotoLibraryWriteFailed = -3300;

// The device's photo library. Its saved-photos album keeps copies of what was written to it, in
// the sandbox's Media/SavedPhotos folder, in the order written. A test can make the next write
// fail with a code of its choosing. Main thread only.
class PhotoLibrary {
  public:
    using Completion = std::function<void(const std::optional<PhotoLibraryError>& error)>;

    static PhotoLibrary& shared();

    // Copies the video file into the album; the completion (none on success) comes on the main
    // loop, never inside the call.
    void writeVideoAtPathToSavedPhotosAlbum(const std::string& path, Completion completion);
    // The album's files, oldest first.
    std::vector<std::string> savedVideos() const { return saved_; }

    void failNextWrite(int code) { failure_ = code; }

    const CallLog& callLog() const { return callLog_; }

  private:
    PhotoLibrary() = default;

    std::vector<std::string> saved_;
    std::optional<int> failure_;
    CallLog callLog_{"PhotoLibrary"};
};

}  // namespace parlivo
