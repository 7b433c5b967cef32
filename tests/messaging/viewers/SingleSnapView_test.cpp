// A burn-after-reading picture held open over the window: where its picture comes from (the
// sender's own file, else the peer's address, never anything else on the device), its bar,
// and what a failed or interrupted load leaves.
#include "messaging/viewers/SingleSnapView.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "messaging/custom/KOVACustomAttachmentDecoder.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/viewers/KOVAGalleryViewController.h"
#include "messaging/views/UIViewKOVAPresent.h"
#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImMessageObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Screen.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::kToAlice;
using testing::kToBob;
using testing::Reply;

// Thirty-two hex digits, the form that names a picture file. The md5 test further down uses texts
// that do not have this form.
constexpr const char* kValidMd5 = "0123456789ABCDEF0123456789ABCDEF";

// Copies by range, not as a C string, so zero bytes inside a JPEG do not cut it short.
std::string bytesOf(const Data& data) {
    return std::string(data.begin(), data.end());
}

std::shared_ptr<ImMessage> messageWith(std::shared_ptr<ImMessageObject> object) {
    auto message = std::make_shared<ImMessage>();
    message->messageObject = std::move(object);
    return message;
}

std::shared_ptr<ImMessage> customMessageWith(std::shared_ptr<ImCustomAttachment> attachment) {
    auto custom = std::make_shared<ImCustomObject>();
    custom->attachment = std::move(attachment);
    return messageWith(custom);
}

// Already at an address: it leaves without an upload.
std::shared_ptr<ImMessage> snapAt(const std::string& url, const std::string& md5 = kValidMd5) {
    auto snap = std::make_shared<KOVASnapchatAttachment>();
    snap->md5 = md5;
    snap->url = url;
    return customMessageWith(snap);
}

// Gives null for a message without an object, with another kind of object, or with another
// attachment, because each cast passes null on.
std::shared_ptr<KOVASnapchatAttachment> snapOf(const ImMessage& message) {
    const auto custom = std::dynamic_pointer_cast<ImCustomObject>(message.messageObject);
    return custom ? std::dynamic_pointer_cast<KOVASnapchatAttachment>(custom->attachment) : nullptr;
}

class SingleSnapViewTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        // Registered before any message arrives, since the tests read received custom messages
        // back as snap attachments through snapOf.
        ImCustomObject::registerDecoder(std::make_shared<KOVACustomAttachmentDecoder>());
        device->chatService()->addObserver(aliceChat);
        screen = show(std::make_shared<ui::ViewController>());
        // The cell is the key of the presentation: views are opened from it, looked up by it and
        // dismissed through it. It is far smaller than the window, so a view that stayed at the
        // cell's size would be noticed.
        cell = ui::View::create({20, 300, 100, 40});
        screen->view()->addSubview(cell);
    }

    // What alice's device got from bob.
    std::shared_ptr<ImMessage> receivedFromBob(const std::shared_ptr<ImMessage>& message) {
        // The list grows with each pass of a test's loop, so the newest message is the last one.
        // With nothing received the result is null, and callers assert on it before dereferencing.
        sendFrom(*phone, message, kToAlice);
        EXPECT_FALSE(aliceChat->received.empty());
        return aliceChat->received.empty() ? nullptr : aliceChat->received.back();
    }
    // Held on the cell, grown to its size.
    std::shared_ptr<SingleSnapView> hold(const ImMessage& message) {
        // Loading starts only after the view has grown, so 0.25 seconds must pass before a request
        // or a picture can be expected. The result is null when the message holds no snap.
        auto view = KOVAGalleryViewController::alertSingleSnapViewWithMessage_baseView(message, cell);
        driver.advanceClock(0.25);
        return view;
    }
    void release() {
        // Dismissed without animation, which frees the cell for the next pass of a loop.
        UIViewKOVAPresent::dismissPresentedView_complete(cell, false, nullptr);
        driver.advanceClock(2.0);  // any toast goes too
    }
    // The folder of the account's pictures, as a valid md5 names it.
    std::string imageFolder() const {
        // Asks the attachment for its own path and takes the parent, so the tests need not repeat
        // how the folder is laid out. Nothing is created on disk.
        KOVASnapchatAttachment named;
        named.md5 = kValidMd5;
        return std::filesystem::path(named.filepath()).parent_path().string();
    }
    // Gives 0 when there is no image, so a comparison fails instead of dereferencing null. The
    // test pictures have different widths, which makes the width enough to tell which source was
    // used.
    static double widthOf(const ui::ImageView& view) { return view.image() ? view.image()->size().width : 0; }

    std::shared_ptr<testing::ChatRecorder> aliceChat = std::make_shared<testing::ChatRecorder>();
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::View> cell;
    testing::ReplyGate gate;
};

TEST_F(SingleSnapViewTest, APeersPictureCoversTheWindowAndLoadsFromItsAddressWithItsBarFollowingTheBytes) {
    for (const auto& [profile, name] :
         {std::pair{ui::DeviceProfile::Phone, "phone"}, std::pair{ui::DeviceProfile::Tablet, "tablet"}}) {
        SCOPED_TRACE(name);
        useDevice(profile);
        testing::ReplyGate halfWay;
        const std::string jpeg = bytesOf(testing::tinyJpeg(240, 160, 30, 160, 90));
        // Each profile has its own route, because the check that nothing has been fetched yet
        // would otherwise see the phone's request during the tablet's pass.
        const std::string route = std::string("/snaps/") + name + ".jpg";
        files.on("GET", route, halfWay.holdBodyAfter(Reply::file(jpeg), jpeg.size() / 2));
        const auto message = receivedFromBob(snapAt(files.url(route)));
        ASSERT_NE(message, nullptr);

        // Called directly and not through hold, which would advance the clock past the moment when
        // nothing may have been requested yet.
        const auto view = KOVAGalleryViewController::alertSingleSnapViewWithMessage_baseView(*message, cell);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(UIViewKOVAPresent::presentedView(cell), view);
        EXPECT_EQ(view->messageObject(), message->messageObject);
        EXPECT_TRUE(files.requestsTo(route).empty()) << "nothing is fetched while it grows";
        driver.advanceClock(0.25);

        const ui::Rect screenBounds = ui::Screen::mainScreen().bounds();
        EXPECT_EQ(view->superview(), window());
        EXPECT_EQ(view->frame(), screenBounds);
        EXPECT_EQ(view->backgroundColor(), ui::Color::blackColor());
        EXPECT_EQ(view->contentMode(), ui::ContentMode::ScaleAspectFit);
        EXPECT_FALSE(view->isUserInteractionEnabled()) << "the release must reach the cell";

        // Half the body sent, the rest held back.
        ASSERT_TRUE(MainLoop::main().runUntil([&] { return view->progressView()->progress() > 0.4; }, 20));
        EXPECT_NEAR(view->progressView()->progress(), 0.5, 0.01);
        EXPECT_FALSE(view->progressView()->isHidden());
        // The bar's width scales with the screen: 320 points across gives 200, and 768 gives 480.
        EXPECT_EQ(view->progressView()->frame().size.width, screenBounds.size.width * 200 / 320);
        driver.settleMidFlight();
        EXPECT_EQ(view->progressView()->center(), view->bounds().center());
        // Half a body shows no half picture; the image is set only when the whole has arrived.
        EXPECT_EQ(view->image(), nullptr);

        halfWay.open();
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_EQ(widthOf(*view), 240);
        EXPECT_TRUE(view->progressView()->isHidden());
        EXPECT_EQ(view->progressView()->progress(), 1);
        EXPECT_FALSE(std::filesystem::exists(snapOf(*message)->filepath())) << "never kept on disk";
        // The cell must be free again before the second profile presents from it.
        release();
    }
}

// The sender's message has both a file and an uploaded address, so either could supply the
// picture. The test tells them apart by the requests the server saw.
TEST_F(SingleSnapViewTest, TheSendersOwnPictureComesFromItsFileWithoutADownload) {
    auto snap = std::make_shared<KOVASnapchatAttachment>();
    snap->setImage(ui::Image::imageWithSize({36, 24}, "photo"));
    const auto message = customMessageWith(snap);
    sendFrom(*device, message, kToBob);
    ASSERT_EQ(message->deliveryState, kImMessageDeliveryStateDelivered);
    ASSERT_FALSE(snap->url.empty());
    // Turns the full address into a route with its leading slash. If the server's base is 21
    // characters long, files.url("/") has 22, and substr(21) starts at the slash.
    const std::string uploadedRoute = snap->url.substr(files.url("/").size() - 1);
    // Sending makes no request to this route, so the same check at the end can only be broken by
    // the view.
    ASSERT_TRUE(files.requestsTo(uploadedRoute).empty());

    const auto view = hold(*message);
    ASSERT_NE(view, nullptr);
    // The picture is already there when the growth ends, before the wait for idle, as nothing has
    // to be fetched.
    EXPECT_EQ(widthOf(*view), 36);
    EXPECT_TRUE(view->progressView()->isHidden());
    EXPECT_EQ(view->progressView()->progress(), 1);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(files.requestsTo(uploadedRoute).empty());
}

// Peers choose the address: only http(s) is fetched, and whatever cannot be loaded says so.
TEST_F(SingleSnapViewTest, APictureThatCannotBeLoadedSaysSoAndShowsNothing) {
    // The planted file is a real JPEG, so a case that did reach it would show a picture 12 wide
    // and fail, not pass because the file could not be decoded.
    const std::string planted = home() + "/planted.jpg";
    fileio::writeFileAtomically(planted, bytesOf(testing::tinyJpeg(12, 12, 0, 0, 0)), 0600);
    files.on("GET", "/snaps/missing.jpg", Reply::withStatus(404));
    files.on("GET", "/snaps/text.jpg", Reply::text("not a picture"));
    files.on("GET", "/snaps/moved.jpg", Reply::redirect("file://" + planted));
    struct Case {
        const char* name;
        std::string url;
    };
    // The first three addresses point at the test server and fail by its reply: an error status, a
    // body that is no image, and a redirect out of http. The other four give no http address to
    // fetch in the first place.
    const Case cases[] = {
        {"refused by the server", files.url("/snaps/missing.jpg")},
        {"not a picture", files.url("/snaps/text.jpg")},
        {"redirected to a local file", files.url("/snaps/moved.jpg")},
        {"a local file", "file://" + planted},
        {"a path", planted},
        {"another scheme", "ftp://127.0.0.1:1/snap.jpg"},
        {"no address", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = receivedFromBob(snapAt(c.url));
        ASSERT_NE(message, nullptr);
        const auto view = hold(*message);
        ASSERT_NE(view, nullptr);
        // The toast has to be looked for before release(), which lets two seconds pass and clears
        // it.
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_TRUE(driver.exists("下载图片失败"));
        EXPECT_EQ(view->image(), nullptr);
        release();
        // With the old toast gone, the next case has to produce its own.
        EXPECT_FALSE(driver.exists("下载图片失败"));
    }
}

// A received md5 is the peer's text: one that climbs out of the account's picture folder names
// no file there, so the picture comes from its address, not from the planted file.
TEST_F(SingleSnapViewTest, AnMd5ThatIsNoPictureNameReadsNoFileOfTheDevice) {
    // With the folder in front and .jpg behind it, the md5 "../x" spells exactly this path.
    const std::string planted = imageFolder() + "/../x.jpg";
    // The folder has to exist before the write, because a path that goes through it and back out
    // by ".." does not resolve otherwise.
    std::filesystem::create_directories(imageFolder());
    fileio::writeFileAtomically(planted, bytesOf(testing::tinyJpeg(12, 12, 0, 0, 0)), 0600);
    files.on("GET", "/snaps/real.jpg", Reply::file(bytesOf(testing::tinyJpeg(50, 40, 200, 0, 0))));
    // The last text is 32 characters long like a valid md5 but ends in a slash, so checking the
    // length alone would let it through.
    for (const std::string md5 : {"../x", "", "0123456789abcdef0123456789ABCDE/"}) {
        SCOPED_TRACE(md5);
        const auto message = receivedFromBob(snapAt(files.url("/snaps/real.jpg"), md5));
        ASSERT_NE(message, nullptr);
        const auto view = hold(*message);
        ASSERT_TRUE(testing::waitForIdle());
        // The picture on the server is 50 wide and the planted one 12, so the width shows which of
        // them was loaded.
        EXPECT_EQ(widthOf(*view), 50);
        release();
    }
    // The planted file was there throughout, so the widths above cannot come from its having been
    // missing.
    EXPECT_TRUE(std::filesystem::exists(planted));
}

TEST_F(SingleSnapViewTest, ReleasedBeforeItsPictureArrivesTheViewGoesAndTheLatePictureChangesNothing) {
    // The whole reply is held, not just part of its body, so the view has nothing to show when it
    // is released.
    files.on("GET", "/snaps/slow.jpg", gate.hold(Reply::file(bytesOf(testing::tinyJpeg(50, 40, 200, 0, 0)))));
    const auto message = receivedFromBob(snapAt(files.url("/snaps/slow.jpg")));
    ASSERT_NE(message, nullptr);
    // Kept by the test beyond the dismissal, so the view can still be asked whether it is in a
    // window after the late reply.
    const auto view = hold(*message);
    ASSERT_NE(view, nullptr);
    // Waits until the request has reached the server. Dismissing earlier would test a load that
    // never started, not one interrupted on its way.
    ASSERT_TRUE(MainLoop::main().runUntil([&] { return !files.requestsTo("/snaps/slow.jpg").empty(); }, 20));

    UIViewKOVAPresent::dismissPresentedView_complete(cell, true, nullptr);
    driver.advanceClock(0.25);
    EXPECT_EQ(UIViewKOVAPresent::presentedView(cell), nullptr);
    EXPECT_EQ(view->superview(), nullptr);

    // The reply now completes for a view already taken down. It must neither bring the view back
    // nor put up a toast.
    gate.open();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(driver.exists("下载图片失败"));
    EXPECT_EQ(view->superview(), nullptr);
}

// The four messages miss being a snap in different ways: plain text, an ordinary picture, a custom
// message with another attachment, and a custom message with no attachment at all.
TEST_F(SingleSnapViewTest, OnlyABurnAfterReadingPictureGetsAView) {
    auto hand = std::make_shared<KOVAJanKenPonAttachment>();
    hand->value = 2;
    auto picture = std::make_shared<ImImageObject>();
    picture->url = files.url("/im/picture.jpg");
    const std::vector<std::shared_ptr<ImMessage>> others = {
        testing::MessagingScreenTest::textMessage("hello"),
        messageWith(picture),
        customMessageWith(hand),
        messageWith(std::make_shared<ImCustomObject>()),
    };
    // Counted once before the loop, so a view left over by one message would also fail the ones
    // after it.
    const auto windowViews = window()->subviews().size();
    for (const auto& message : others) {
        SCOPED_TRACE(message->messageType());
        EXPECT_EQ(KOVAGalleryViewController::alertSingleSnapViewWithMessage_baseView(*message, cell),
                  nullptr);
        // A presentation that only began later would be missed without letting the usual growing
        // time pass.
        driver.advanceClock(0.25);
        EXPECT_EQ(UIViewKOVAPresent::presentedView(cell), nullptr);
        EXPECT_EQ(window()->subviews().size(), windowViews);
    }
}

TEST_F(SingleSnapViewTest, TheBarShowsUpTo99PercentAndHidesPastIt) {
    // Built directly, with no message object and outside any window, since only the bar's own rule
    // is under test.
    const auto view = SingleSnapView::initWithFrame_messageObject({0, 0, 200, 300}, nullptr);
    EXPECT_TRUE(view->progressView()->isHidden()) << "hidden until a progress is set";
    struct Case {
        double progress;
        bool hidden;
    };
    // The limit itself still shows: 0.99 keeps the bar and 0.995 hides it. The last case goes from
    // 1 back to 0.3 and shows that hiding is not final, so a view can display progress again.
    for (const auto& [progress, hidden] : {Case{0, false}, Case{0.5, false}, Case{0.99, false},
                                           Case{0.995, true}, Case{1, true}, Case{0.3, false}}) {
        SCOPED_TRACE(progress);
        view->setProgress(progress);
        EXPECT_EQ(view->progressView()->isHidden(), hidden);
        // The value is stored even while the bar is hidden. The bar is compared as a float,
        // because 0.995 has no exact binary form and would differ between float and double.
        EXPECT_FLOAT_EQ(view->progressView()->progress(), static_cast<float>(progress));
    }
}

}  // namespace
}  // namespace parlivo
