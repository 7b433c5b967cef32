/*
 * Checks how images get their size, scale and name from files, and how an image view places them.
 * Most images are hand-built headers without any pixel data, which is enough because the size is
 * read from the header alone. The fixture points named lookups at a folder inside the test's
 * sandbox, and write() fills that folder before an image is asked for. Files that cannot be read
 * are expected to give empty images and not null, so the tests call methods on the result
 * directly.
 */
#include "platform/ui/Image.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/ui/ImageView.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

// Builds a PNG up to the end of its first chunk: signature, chunk length and type, then width and
// height. The checksum is the same for each size, so a reader that verified it would refuse these
// files.
Data pngBytes(std::uint32_t width, std::uint32_t height) {
    Data bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height}) {
        // The highest byte goes first, as PNG stores its numbers: 640 becomes 0, 0, 2, 128.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0x1F, 0x15, 0xC4, 0x89});  // depth, colour …, CRC
    return bytes;
}

// SOI, an APP0 segment, a DQT segment and the baseline frame header.
Data jpegBytes(std::uint16_t width, std::uint16_t height) {
    // The segment length 0x0010 counts its own two bytes, so a reader steps from marker to marker
    // by these lengths to reach the frame header.
    Data bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    bytes.insert(bytes.end(), {0xFF, 0xDB, 0x00, 0x04, 0x00, 0x01});
    // In the frame header the height comes before the width, each as two bytes with the high one
    // first.
    bytes.insert(bytes.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08, static_cast<std::uint8_t>(height >> 8),
                               static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                               static_cast<std::uint8_t>(width), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

class ImageTest : public parlivo::testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        folder_ = home() + "/bundle-images";
        std::filesystem::create_directories(folder_);
        // Set after the folder exists; from here on named images are looked up there.
        Image::setImagesFolderForTesting(folder_);
    }

    std::string write(const std::string& name, const Data& bytes) {
        const std::string path = folder_ + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::string folder_;
};

TEST_F(ImageTest, ReadsThePixelSizeFromPngAndJpegHeaders) {
    const auto png = Image::imageWithContentsOfFile(write("photo.png", pngBytes(640, 1136)));
    EXPECT_EQ(png->format(), Image::Format::Png);
    EXPECT_EQ(png->size(), (Size{640, 1136}));
    EXPECT_EQ(png->name(), "photo.png");
    EXPECT_FALSE(png->isEmpty());

    const auto jpeg = Image::imageWithContentsOfFile(write("cover@2x.jpg", jpegBytes(300, 420)));
    EXPECT_EQ(jpeg->format(), Image::Format::Jpeg);
    EXPECT_EQ(jpeg->scale(), 2);  // from the file name
    // The size is in points: 300 by 420 pixels at scale 2 make 150 by 210.
    EXPECT_EQ(jpeg->size(), (Size{150, 210}));
    EXPECT_EQ(jpeg->description(), "cover@2x.jpg 150x210@2x");
}

TEST_F(ImageTest, DamagedOrMissingFilesGiveEmptyImages) {
    // Every cut of a good file, byte by byte: no size until the size is in, and never a read
    // past the end (the sanitizers watch).
    struct Whole {
        Data bytes;
        // The number of leading bytes that must be present before the size is known.
        std::size_t sizeEnds;
    };
    // For the PNG that is 8 bytes of signature, 8 of chunk head and 8 of size, 24 in all. In the
    // JPEG the frame header starts at 26 and the width ends with byte 34, so 35 are needed.
    for (const Whole& whole : {Whole{pngBytes(16, 16), 24}, Whole{jpegBytes(16, 16), 35}}) {
        for (std::size_t length = 0; length < whole.bytes.size(); ++length) {
            const Data cut(whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            const auto image = Image::imageWithData(cut);
            EXPECT_EQ(image->isEmpty(), length < whole.sizeEnds) << "cut at " << length;
        }
    }
    Data badLength = jpegBytes(16, 16);
    // The length becomes 0xFF10, or 65296, in a file of some fifty bytes.
    badLength[4] = 0xFF;  // APP0 claims to run far past the end
    Data tinyLength = jpegBytes(16, 16);
    tinyLength[5] = 0x01;
    // A length of 1 is impossible, as the field counts its own two bytes; a reader that trusted it
    // would step to the wrong place.
    tinyLength[4] = 0x00;  // a segment length below 2
    Data zeroSize = pngBytes(0, 16);
    Data text{'h', 'e', 'l', 'l', 'o'};
    for (const Data& bytes : {badLength, tinyLength, zeroSize, text, Data{}}) {
        EXPECT_TRUE(Image::imageWithData(bytes)->isEmpty());
    }

    const auto missing = Image::imageWithContentsOfFile(home() + "/nothing.png");
    EXPECT_TRUE(missing->isEmpty());
    EXPECT_EQ(missing->size(), (Size{0, 0}));
    EXPECT_TRUE(Image::imageWithContentsOfFile(home())->isEmpty());  // a folder
}

TEST_F(ImageTest, NamedResourcesPreferTheDoubleScaleFile) {
    // Both icon files measure 20 by 20 points, so only the scale of 2 in the cases shows which one
    // was read.
    write("icon.png", pngBytes(20, 20));
    write("icon@2x.png", pngBytes(40, 40));
    write("tall@3x.png", pngBytes(90, 120));
    write("slide_3.jpg", jpegBytes(320, 160));
    write("失败@2x.png", pngBytes(74, 74));

    struct Case {
        const char* name;
        Size size;
        double scale;
    };
    // A plain name finds the scaled file, with or without its extension, and "slide_3" finds a
    // .jpg. The 3x file serves when there is no other: 90 by 120 pixels become 30 by 40.
    for (const Case& c :
         {Case{"icon", {20, 20}, 2}, Case{"icon.png", {20, 20}, 2}, Case{"icon@2x.png", {20, 20}, 2},
          Case{"tall", {30, 40}, 3}, Case{"slide_3.jpg", {320, 160}, 1}, Case{"slide_3", {320, 160}, 1},
          Case{"失败", {37, 37}, 2}}) {
        const auto image = Image::imageNamed(c.name);
        EXPECT_EQ(image->size(), c.size) << c.name;
        EXPECT_EQ(image->scale(), c.scale) << c.name;
        // The image keeps the name as it was asked for, not that of the file found.
        EXPECT_EQ(image->name(), c.name);
    }

    const auto missing = Image::imageNamed("nav_back");
    EXPECT_TRUE(missing->isEmpty());
    EXPECT_EQ(missing->name(), "nav_back");
    // Names never reach outside the images folder.
    std::filesystem::create_directories(home() + "/outside");
    // The file really exists, so the empty image comes from refusing the name and not from a
    // missing file.
    write("../outside/secret.png", pngBytes(8, 8));
    EXPECT_TRUE(Image::imageNamed("../outside/secret.png")->isEmpty());
}

TEST_F(ImageTest, DerivedImagesKeepTheSourceUnchanged) {
    const auto icon = Image::imageWithData(pngBytes(40, 40), 2);
    const auto resized = icon->resizedTo({100, 50});
    EXPECT_EQ(resized->size(), (Size{100, 50}));
    // The new size is in points at scale 1, whatever the scale of the source was.
    EXPECT_EQ(resized->scale(), 1);
    EXPECT_EQ(icon->size(), (Size{20, 20}));
    const auto original = icon->imageWithRenderingMode(Image::RenderingMode::AlwaysOriginal);
    EXPECT_EQ(original->renderingMode(), Image::RenderingMode::AlwaysOriginal);
    EXPECT_EQ(icon->renderingMode(), Image::RenderingMode::Automatic);
    EXPECT_EQ(icon->resizableImageWithCapInsets({1, 2, 3, 4})->capInsets(), (EdgeInsets{1, 2, 3, 4}));
}

TEST_F(ImageTest, ImageViewsPlaceTheImageByTheirContentMode) {
    auto view = ImageView::create({0, 0, 100, 50});
    view->setImage(Image::imageWithSize({20, 40}, "tall"));
    struct Case {
        ContentMode mode;
        Rect placed;
    };
    // Fitting scales by the smaller of 100 / 20 and 50 / 40, so 1.25 gives 25 by 50, centred at x
    // = 37.5. Filling takes the larger, 5, for 100 by 200, and the overflow is split evenly: (50 -
    // 200) / 2 = -75. The other modes keep the image's own size.
    for (const Case& c :
         {Case{ContentMode::ScaleToFill, {0, 0, 100, 50}},
          Case{ContentMode::ScaleAspectFit, {37.5, 0, 25, 50}},
          Case{ContentMode::ScaleAspectFill, {0, -75, 100, 200}}, Case{ContentMode::Center, {40, 5, 20, 40}},
          Case{ContentMode::Top, {40, 0, 20, 40}}, Case{ContentMode::BottomRight, {80, 10, 20, 40}}}) {
        view->setContentMode(c.mode);
        EXPECT_EQ(view->imageRect(), c.placed) << toString(c.mode);
    }
    view->displayIfNeeded();
    ASSERT_EQ(view->drawing().size(), 1u);
    // The view still has the last mode of the loop, BottomRight, hence the origin (80, 10).
    EXPECT_EQ(view->drawing()[0].description(), "image tall 20x40 {{80, 10}, {20, 40}}");

    view->setHighlightedImage(Image::imageWithSize({10, 10}, "dot"));
    view->setHighlighted(true);
    EXPECT_EQ(view->displayedImage()->name(), "dot");
    view->setImage(nullptr);
    view->setHighlighted(false);
    // The highlighted image is still set but shows only while the view is highlighted; without an
    // image the view asks for no room.
    EXPECT_EQ(view->displayedImage(), nullptr);
    EXPECT_EQ(view->sizeThatFits({}), (Size{0, 0}));
}

}  // namespace
}  // namespace parlivo::ui
