// An image message's picture on its own screen: the thumbnail at once, the full picture from its
// address once loaded, the name as the title.
#include "messaging/viewers/KOVAGalleryViewController.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/core/FileIo.h"
#include "platform/ui/Color.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/ImageView.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::Reply;

// The pictures differ in size alone, which is how the tests tell them apart; the bytes become a
// string for the file writer and the replies.
std::string jpegOf(int width, int height) {
    const Data bytes = testing::tinyJpeg(width, height, 90, 90, 200);
    return std::string(bytes.begin(), bytes.end());
}

class KOVAGalleryViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // Prepares a thumbnail 16 wide on the device, a full picture 320 wide on the server and an
    // address that answers 404. The widths reveal which picture is on screen.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        thumbPath = home() + "/thumb.jpg";
        fileio::writeFileAtomically(thumbPath, jpegOf(16, 12), 0600);
        files.on("GET", "/im/full.jpg", Reply::file(jpegOf(320, 240)));
        files.on("GET", "/im/missing.jpg", Reply::withStatus(404));
        chat = std::make_shared<ui::ViewController>();
        // The screen underneath has a title of its own, so the gallery opened with an empty name
        // shows that it does not borrow "bob".
        chat->setTitle("bob");
        navigation = showInNavigation(chat);
    }
    void TearDown() override {
        // Lets the screens go before the base class takes down what they work with.
        navigation.reset();
        MessagingScreenTest::TearDown();
    }

    // Pushed as the chat screen pushes it.
    std::shared_ptr<KOVAGalleryViewController> open(KOVAGalleryItem item) {
        auto gallery = KOVAGalleryViewController::initWithItem(std::move(item));
        navigation->pushViewController_animated(gallery, true);
        // Stops before the full picture has loaded, so a test can still see the thumbnail;
        // waitForIdle then completes the load.
        driver.settleMidFlight();
        return gallery;
    }
    // Gives 0 when the view has no image, which lets a case expect an empty screen.
    static double widthOf(const KOVAGalleryViewController& gallery) {
        const auto& image = gallery.galleryImageView()->image();
        return image ? image->size().width : 0;
    }

    std::string thumbPath;
    std::shared_ptr<ui::ViewController> chat;
    std::shared_ptr<BaseNavigationController> navigation;
};

TEST_F(KOVAGalleryViewControllerTest, TheThumbnailShowsAtOnceAndTheFullPictureReplacesItOnBlack) {
    const auto gallery = open({thumbPath, files.url("/im/full.jpg"), "课堂照片"});
    ASSERT_EQ(topScreen<KOVAGalleryViewController>(navigation), gallery);
    EXPECT_EQ(gallery->title(), "课堂照片");
    EXPECT_EQ(gallery->view()->backgroundColor(), ui::Color::blackColor());
    // The image view covers the whole screen and fits the picture inside it, so the black
    // background shows wherever the proportions differ.
    EXPECT_EQ(gallery->galleryImageView()->frame(), gallery->view()->bounds());
    EXPECT_EQ(gallery->galleryImageView()->contentMode(), ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(widthOf(*gallery), 16);

    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(widthOf(*gallery), 320);
}

TEST_F(KOVAGalleryViewControllerTest, WhatCannotBeLoadedOrNamedLeavesTheThumbnailAndTheDefaultTitle) {
    struct Case {
        const char* name;
        KOVAGalleryItem item;
        double width;
        std::string title;
    };
    // Name and picture are independent: without a name the full picture still loads, and a failed
    // load keeps the name. With neither a thumbnail nor a full picture the width is 0.
    const Case cases[] = {
        {"refused by the server", {thumbPath, files.url("/im/missing.jpg"), "课堂照片"}, 16, "课堂照片"},
        {"a local file as address", {thumbPath, "file://" + thumbPath, "x"}, 16, "x"},
        {"no name", {thumbPath, files.url("/im/full.jpg"), ""}, 320, ""},
        {"no thumbnail on the device", {home() + "/gone.jpg", files.url("/im/missing.jpg"), "y"}, 0, "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto gallery = open(c.item);
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_EQ(widthOf(*gallery), c.width);
        EXPECT_EQ(gallery->title(), c.title);
        // Back to the chat, so that every case pushes its gallery onto the same stack.
        navigation->popViewControllerAnimated(false);
        driver.settle();
    }
}

}  // namespace
}  // namespace parlivo
