// The picture picker stand-in and the JPEG codec behind the uploads of picked pictures.
#include <memory>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/core/FileIo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/JpegData.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

TEST(JpegData, EncodesAtTheQualityAndDecodesBackToThePixels) {
    ui::RgbPixels gradient;
    gradient.width = 64;
    gradient.height = 48;
    for (int y = 0; y < gradient.height; ++y) {
        for (int x = 0; x < gradient.width; ++x) {
            // Pixels are three bytes each, row by row. The factors keep the values within a byte:
            // 63 * 4 = 252 and 47 * 5 = 235.
            gradient.rgb.insert(gradient.rgb.end(),
                                {static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 5), 90});
        }
    }
    const Data best = ui::encodeJpeg(gradient, 1.0);
    const Data rough = ui::encodeJpeg(gradient, 0.1);
    EXPECT_LT(rough.size(), best.size());

    const auto decoded = ui::decodeJpeg(best);
    // Stops the test here on failure, because the lines below dereference the result.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 64);
    EXPECT_EQ(decoded->height, 48);
    // Pixel (10, 20) comes back within what the lossy coding allows.
    const auto at = (20 * 64 + 10) * 3;
    // Red is 10 * 4 = 40 and green, one byte on, is 20 * 5 = 100.
    EXPECT_NEAR(decoded->rgb[at], 40, 6);
    EXPECT_NEAR(decoded->rgb[at + 1], 100, 6);

    EXPECT_FALSE(ui::decodeJpeg(Data{0xFF, 0xD8, 0xFF}));
    // Half a file has a good header and some of its rows, yet it counts as a failure and not as a
    // partial picture.
    EXPECT_FALSE(ui::decodeJpeg(Data(best.begin(), best.begin() + static_cast<long>(best.size() / 2))));
    EXPECT_FALSE(ui::decodeJpeg(testing::tinyPng(4, 4, 1, 2, 3)));
}

// A picture scaled for upload keeps its own pixels, through a second scaling too: the left half
// red and the right half blue, not the white of a picture known only by its size.
TEST(JpegData, AScaledPictureIsEncodedWithItsOwnPixels) {
    ui::RgbPixels halves;
    halves.width = 64;
    halves.height = 32;
    for (int y = 0; y < halves.height; ++y) {
        for (int x = 0; x < halves.width; ++x) {
            // Bare braces cannot be an operand of the conditional, so both sides spell out the
            // list type.
            halves.rgb.insert(halves.rgb.end(), x < 32 ? std::initializer_list<unsigned char>{220, 20, 20}
                                                       : std::initializer_list<unsigned char>{20, 20, 220});
        }
    }
    const std::string path = ::testing::TempDir() + "/halves.jpg";
    const Data jpeg = ui::encodeJpeg(halves, 0.9);
    // The picture goes through a real file because the image under test is loaded by path; the
    // writer takes a string, hence the copy of the bytes.
    fileio::writeFileAtomically(path, std::string(jpeg.begin(), jpeg.end()), 0644);

    const auto once = ui::Image::imageWithContentsOfFile(path)->resizedTo({16, 8});
    // The second scaling starts from the result of the first. Its width of 8.6 is not whole, which
    // brings in the rounding checked below.
    for (const auto& scaled : {once, once->resizedTo({8.6, 4})}) {
        const auto decoded = ui::decodeJpeg(ui::UIImageJPEGRepresentation(scaled, 0.9));
        ASSERT_TRUE(decoded);
        // The encoder and the image must agree on how a fractional width becomes a number of
        // pixels.
        EXPECT_EQ(decoded->width, static_cast<int>(scaled->pixelWidth()));
        // Gives the offset of the red byte of pixel x in the middle row; blue is two bytes further
        // on.
        const auto pixel = [&](int x) {
            return (static_cast<std::size_t>(decoded->height / 2) * decoded->width + x) * 3;
        };
        // The first and the last pixel lie away from the border of the halves, where scaling may
        // mix red and blue. The tolerance of 12 leaves room for two rounds of lossy coding.
        EXPECT_NEAR(decoded->rgb[pixel(0)], 220, 12);
        EXPECT_NEAR(decoded->rgb[pixel(0) + 2], 20, 12);
        EXPECT_NEAR(decoded->rgb[pixel(decoded->width - 1)], 20, 12);
        EXPECT_NEAR(decoded->rgb[pixel(decoded->width - 1) + 2], 220, 12);
    }

    // Each new pixel is the average of those it covers.
    const ui::RgbPixels blackAndWhite{2, 1, {0, 0, 0, 255, 255, 255}, {}};
    // The average of 0 and 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(ui::resampled(blackAndWhite, 1, 1).rgb, (std::vector<unsigned char>{128, 128, 128}));
    // When enlarging, each new pixel covers half of an old one, so the old values repeat without
    // blending.
    EXPECT_EQ(ui::resampled(blackAndWhite, 4, 1).rgb,
              (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255}));
}

// Presents pickers from a plain view controller and records what they hand over. The tests set the
// camera, the picture and the movie through static methods of the picker class, then press its
// buttons by their titles through the driver.
class ImagePickerTest : public testing::ScreenTest {
  protected:
    // Records the outcome and closes the picker in both callbacks, so a test can tell from the
    // screen that a callback ran.
    class Listener : public ui::ImagePickerControllerDelegate {
      public:
        void imagePickerController_didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                 const ui::PickedMediaInfo& info) override {
            // Copied, so the info can still be read after the call and after the picker has gone.
            picked = info;
            picker.dismissViewControllerAnimated_completion(true);
        }
        void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override {
            ++cancels;
            picker.dismissViewControllerAnimated_completion(true);
        }
        // Empty means that nothing was handed over; a test that picks twice resets it in between,
        // so that an old result cannot pass for a new one.
        std::optional<ui::PickedMediaInfo> picked;
        int cancels = 0;
    };

    // The base goes first, since show() and home() come from it. The photo is 30 wide, and the
    // tests recognise it by that width.
    void SetUp() override {
        ScreenTest::SetUp();
        opener_ = show(std::make_shared<ui::ViewController>());
        photo_ = home() + "/photo.jpg";
        const Data jpeg = testing::tinyJpeg(30, 20, 200, 0, 0);
        fileio::writeFileAtomically(photo_, std::string(jpeg.begin(), jpeg.end()), 0600);
    }
    // Source, editing and delegate are set before the picker is presented. The picker is returned
    // for tests that look at its other settings.
    std::shared_ptr<ui::ImagePickerController> present(ui::ImagePickerController::SourceType source,
                                                       bool editing) {
        auto picker = std::make_shared<ui::ImagePickerController>();
        picker->setSourceType(source);
        picker->setAllowsEditing(editing);
        picker->setDelegate(listener_);
        opener_->presentViewController_animated_completion(picker, true, {});
        // Lets the animated presentation finish before a test looks for texts or taps.
        driver.settle();
        return picker;
    }

    std::shared_ptr<ui::ViewController> opener_;
    // Held by the fixture, so the record outlives each picker.
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
    std::string photo_;
};

TEST_F(ImagePickerTest, TheCameraIsThereOnlyWhenTheDeviceHasOne) {
    using Source = ui::ImagePickerController::SourceType;
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(Source::Camera));
    ui::ImagePickerController picker;
    // Without a camera the setter refuses the source at once, before anything is presented.
    EXPECT_THROW(picker.setSourceType(Source::Camera), std::invalid_argument);

    // Belongs to the class and not to one picker; it must come before present(), where
    // setSourceType would otherwise throw as above.
    ui::ImagePickerController::setCameraAvailable(true);
    present(Source::Camera, false);
    EXPECT_TRUE(driver.exists("相机"));
}

TEST_F(ImagePickerTest, ThePickedFileIsTheEditedImageOnlyWhenEditingIsAllowed) {
    ui::ImagePickerController::setPictureFile(photo_);
    present(ui::ImagePickerController::SourceType::PhotoLibrary, true);
    EXPECT_TRUE(driver.exists("照片图库"));
    driver.tap("使用照片");
    ASSERT_TRUE(listener_->picked);
    ASSERT_TRUE(listener_->picked->editedImage);
    // The edited image has the full width of the photo, so nothing was cropped.
    EXPECT_EQ(listener_->picked->editedImage->size().width, 30);
    // The button is gone because the listener dismissed the picker.
    EXPECT_FALSE(driver.exists("使用照片"));
    // The picked picture is a JPEG file that the codec reads back.
    const auto decoded = ui::decodeJpeg(ui::UIImageJPEGRepresentation(listener_->picked->editedImage, 0.8));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->height, 20);
    // The red of 200 has been through the codec twice by now, hence the tolerance.
    EXPECT_NEAR(decoded->rgb[0], 200, 6);

    listener_->picked.reset();
    present(ui::ImagePickerController::SourceType::PhotoLibrary, false);
    driver.tap("使用照片");
    ASSERT_TRUE(listener_->picked);
    EXPECT_FALSE(listener_->picked->editedImage);
    EXPECT_TRUE(listener_->picked->originalImage);
}

// A movie is handed over as its file, and only by a picker that offers movies; the camera's
// permission is the user's answer, undecided on a fresh device.
TEST_F(ImagePickerTest, AMovieIsPickedAsItsFileOnlyWhereMoviesAreOffered) {
    using Picker = ui::ImagePickerController;
    EXPECT_EQ(Picker::cameraAuthorizationStatus(), Picker::CameraAuthorizationStatus::NotDetermined);
    Picker::setCameraAuthorizationStatus(Picker::CameraAuthorizationStatus::Denied);
    EXPECT_EQ(Picker::cameraAuthorizationStatus(), Picker::CameraAuthorizationStatus::Denied);

    // No file is written at this path: the picker passes the path on, and the test compares only
    // that.
    const std::string movie = home() + "/clip.mov";
    Picker::setPictureFile(photo_);
    Picker::setMovieFile(movie);
    Picker::setCameraAvailable(true);

    auto picturesOnly = present(Picker::SourceType::Camera, false);
    // A picker that was told nothing about media types offers pictures only.
    EXPECT_THAT(picturesOnly->mediaTypes(), ElementsAre(ui::kUTTypeImage));
    driver.tap("使用照片");
    EXPECT_FALSE(listener_->picked) << "a movie in the hand, no movie offered: nothing to use";
    // The tap before it handed nothing over and left the picker open, so it has to be cancelled
    // before the next one is presented.
    driver.tap("取消");

    // Built by hand, because present() sets neither media types nor a capture mode.
    auto picker = std::make_shared<Picker>();
    picker->setSourceType(Picker::SourceType::Camera);
    picker->setMediaTypes({ui::kUTTypeMovie, ui::kUTTypeImage});
    picker->setCameraCaptureMode(Picker::CameraCaptureMode::Video);
    picker->setDelegate(listener_);
    opener_->presentViewController_animated_completion(picker, true, {});
    driver.settle();
    // With a movie to hand over, the button has another title than for a picture.
    driver.tap("使用视频");
    ASSERT_TRUE(listener_->picked);
    EXPECT_EQ(listener_->picked->mediaType, ui::kUTTypeMovie);
    EXPECT_EQ(listener_->picked->mediaURL, movie);
    // A movie comes with its URL and no image; the picture picked further down is the reverse.
    EXPECT_FALSE(listener_->picked->originalImage);

    // The same picker presented again as the album, without a movie in the hand: the album's
    // texts, and the picture handed over.
    Picker::setMovieFile("");
    listener_->picked.reset();
    picker->setSourceType(Picker::SourceType::PhotoLibrary);
    picker->setMediaTypes({ui::kUTTypeImage});
    opener_->presentViewController_animated_completion(picker, true, {});
    driver.settle();
    EXPECT_TRUE(driver.exists("照片图库"));
    EXPECT_FALSE(driver.exists("相机"));
    // Read before the last tap, so that pick is not in the list. The first tap, which had nothing
    // to use, left no entry either.
    EXPECT_THAT(Picker::callLog().calls(),
                ElementsAre("ImagePicker.present(camera, plain)", "ImagePicker.cancel()",
                            "ImagePicker.present(camera, plain)", "ImagePicker.pick(" + movie + ")",
                            "ImagePicker.present(library, plain)"));
    driver.tap("使用照片");
    ASSERT_TRUE(listener_->picked);
    EXPECT_EQ(listener_->picked->mediaType, ui::kUTTypeImage);
    EXPECT_TRUE(listener_->picked->mediaURL.empty());
    EXPECT_TRUE(listener_->picked->originalImage);
}

// The library shows its pictures, the first chosen until another is tapped, and hands over the
// chosen one; the camera shows none of them, and a picture file named goes before them.
TEST_F(ImagePickerTest, TheLibraryHandsOverThePictureChosenAmongItsOwn) {
    using Picker = ui::ImagePickerController;
    std::vector<std::string> pictures;
    // The widths of 40 and 16 tell which picture was handed over, and the file names without their
    // extension become the ids of the buttons.
    for (const auto& [name, width] : {std::pair("wide", 40), std::pair("tall", 16)}) {
        pictures.push_back(home() + "/" + name + ".jpg");
        const Data jpeg = testing::tinyJpeg(width, 24, 0, 0, 200);
        fileio::writeFileAtomically(pictures.back(), std::string(jpeg.begin(), jpeg.end()), 0600);
    }
    Picker::setLibraryPictures(pictures);
    // Taps the use button and returns the width of the picture handed over, or -1 when there was
    // none. It clears the record, so each call reports its own tap only.
    const auto widthPicked = [this] {
        driver.tap("使用照片");
        const double width = listener_->picked ? listener_->picked->originalImage->size().width : -1;
        listener_->picked.reset();
        return width;
    };

    present(Picker::SourceType::PhotoLibrary, false);
    // The first picture of the list is chosen as soon as the library opens.
    EXPECT_TRUE(driver.findById<ui::Button>("wide")->isSelected());
    EXPECT_FALSE(driver.findById<ui::Button>("tall")->isSelected());
    EXPECT_EQ(widthPicked(), 40);
    present(Picker::SourceType::PhotoLibrary, false);
    driver.tap(driver.findById("tall"));
    // Choosing one picture drops the other: a single one is selected at a time.
    EXPECT_FALSE(driver.findById<ui::Button>("wide")->isSelected());
    EXPECT_EQ(widthPicked(), 16);

    Picker::setCameraAvailable(true);
    present(Picker::SourceType::Camera, false);
    EXPECT_FALSE(driver.existsId("wide"));
    EXPECT_EQ(widthPicked(), -1) << "the camera takes no picture of the library";
    // The tap inside widthPicked() handed nothing over, so the camera is still open.
    driver.tap("取消");
    Picker::setPictureFile(photo_);
    present(Picker::SourceType::PhotoLibrary, false);
    // 30 is the width of the photo file, which wins over the 40 of the first library picture.
    EXPECT_EQ(widthPicked(), 30);
}

TEST_F(ImagePickerTest, CancellingOrHavingNoPictureHandsNothingOver) {
    present(ui::ImagePickerController::SourceType::PhotoLibrary, true);
    // Tapping with nothing chosen calls neither callback; the picker stays up and the cancel below
    // still works.
    driver.tap("使用照片");  // no picture to choose
    EXPECT_FALSE(listener_->picked);
    driver.tap("取消");
    EXPECT_EQ(listener_->cancels, 1);
    EXPECT_FALSE(driver.exists("照片图库"));
    // The fruitless tap is not logged; only the presentation and the cancel are.
    EXPECT_THAT(ui::ImagePickerController::callLog().calls(),
                ElementsAre("ImagePicker.present(library, editing)", "ImagePicker.cancel()"));
}

}  // namespace
}  // namespace parlivo
