// The photo library's saved-photos album and the camera's authorisation, as the call screens
// use them.
#include "platform/media/PhotoLibrary.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIo.h"
#include "platform/core/SingleInstance.h"
#include "platform/media/CameraPermission.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo {
namespace {

class PhotoLibraryTest : public testing::SandboxTest {
  protected:
    // The outcome of writing `path` to the album: "saved", or the error's code.
    std::string write(const std::string& path) {
        // Empty means that no answer has come yet, which keeps a callback that never runs apart
        // from both success and an error code; it is returned as "no answer".
        std::optional<std::string> outcome;
        // The callback writes to a local by reference, so it has to run before this method
        // returns; waitForIdle() below sees to that.
        PhotoLibrary::shared().writeVideoAtPathToSavedPhotosAlbum(
            path, [&](const auto& error) { outcome = error ? std::to_string(error->code) : "saved"; });
        EXPECT_EQ(outcome, std::nullopt) << "never inside the call";
        testing::waitForIdle();
        return outcome.value_or("no answer");
    }
};

TEST_F(PhotoLibraryTest, AVideoIsCopiedIntoTheAlbumUnlessTheFileIsMissingOrTheWriteFails) {
    const auto video = home() + "/Documents/videochat_record_7.mp4";
    fileio::writeFileAtomically(video, "recorded call", 0644);
    auto& library = PhotoLibrary::shared();

    EXPECT_EQ(write(video), "saved");
    ASSERT_EQ(library.savedVideos().size(), 1u);
    EXPECT_EQ(fileio::readFile(library.savedVideos()[0]), "recorded call");
    EXPECT_EQ(fileio::readFile(video), "recorded call") << "the file stays where it was";

    // The injected code must come back unchanged. The missing file that follows gives the
    // library's own code, so the two causes can be told apart.
    library.failNextWrite(-3310);
    EXPECT_EQ(write(video), "-3310");
    EXPECT_EQ(write(home() + "/Documents/none.mp4"), std::to_string(kPhotoLibraryWriteFailed));
    EXPECT_EQ(write(video), "saved") << "a failure is injected once";
    // Of four writes two succeeded. The failures add no entry, and saving the same video twice
    // gives two.
    EXPECT_EQ(library.savedVideos().size(), 2u);
}

TEST_F(PhotoLibraryTest, TheCameraIsUndeterminedUntilSetAndAgainAfterAReset) {
    EXPECT_EQ(CameraPermission::shared().authorizationStatus(), CameraPermission::Status::NotDetermined);
    CameraPermission::shared().setStatus(CameraPermission::Status::Denied);
    EXPECT_EQ(CameraPermission::shared().authorizationStatus(), CameraPermission::Status::Denied);
    // shared() is called afresh after the reset, so no reference from before it is used.
    resetSingletonsForTesting();
    EXPECT_EQ(CameraPermission::shared().authorizationStatus(), CameraPermission::Status::NotDetermined);
}

}  // namespace
}  // namespace parlivo
