// The video renderer: I420 frames drawn on the render thread into the view's backing, read
// back as RGBA pixels.
#include "messaging/calls/KOVAGLView.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/calls/KOVAVideoRenderThread.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using testing::waitForIdle;

struct Yuv {
    std::uint8_t y, u, v;
};

// A frame of one colour, its chroma planes (w+1)/2 × (h+1)/2.
std::shared_ptr<const Data> flatFrame(int w, int h, Yuv colour) {
    // The byte count rounds each chroma side up, as odd sizes need: 641 × 481 has 308321 luma
    // bytes and two planes of 321 × 241 = 77361, 463043 in all.
    const std::size_t luma = std::size_t(w) * std::size_t(h);
    const std::size_t chroma = std::size_t((w + 1) / 2) * std::size_t((h + 1) / 2);
    // The buffer starts out filled with Y, then the two chroma planes behind the luma are
    // overwritten, U before V.
    auto bytes = std::make_shared<Data>(luma + 2 * chroma, colour.y);
    std::fill(bytes->begin() + std::ptrdiff_t(luma), bytes->begin() + std::ptrdiff_t(luma + chroma),
              colour.u);
    std::fill(bytes->begin() + std::ptrdiff_t(luma + chroma), bytes->end(), colour.v);
    return bytes;
}

std::array<int, 4> pixelAt(const ui::RgbPixels& pixels, int x, int y) {
    // Colour is packed three bytes to a pixel while alpha is a plane of its own, so the same pixel
    // index is tripled for one and used as it is for the other.
    const std::size_t at = std::size_t(y) * std::size_t(pixels.width) + std::size_t(x);
    return {pixels.rgb[at * 3], pixels.rgb[at * 3 + 1], pixels.rgb[at * 3 + 2], pixels.alpha[at]};
}

void expectColour(const ui::RgbPixels& pixels, int x, int y, std::array<int, 4> expected) {
    const auto found = pixelAt(pixels, x, y);
    for (std::size_t c = 0; c < 4; ++c) {
        // One level of slack absorbs rounding. By the formula given for kBrick, a chroma of 128 is
        // 128/255 − 0.5 ≈ 0.002 and not quite zero, which lifts the red of black to about 0.9 of
        // 255.
        EXPECT_NEAR(found[c], expected[c], 1) << "channel " << c << " at " << x << "," << y;
    }
}

constexpr Yuv kWhite{235, 128, 128};
constexpr Yuv kBlack{16, 128, 128};
// R = 1.164·84/255 + 1.793·(160/255 − 0.5) = 0.612; G = 0.330; B = 0.239.
constexpr Yuv kBrick{100, 110, 160};
// The fractions above times 255: 0.612 gives 156, 0.330 gives 84 and 0.239 gives 61.
constexpr std::array<int, 4> kBrickRgba{156, 84, 61, 255};

constexpr ui::Size kSmall{32, 24};

class KOVAGLViewTest : public testing::ScreenTest {
  protected:
    // The application running in the foreground, as after its launch.
    void SetUp() override {
        ScreenTest::SetUp();
        auto& application = ui::Application::sharedApplication();
        // The launch runs with a plain delegate; the fixture's own is put in place only
        // afterwards.
        application.launch(std::make_shared<ui::ApplicationDelegate>());
        application.setDelegate(appDelegate());
    }
    // By default a 320 × 480-point view: a 640 × 960-pixel backing at scale 2. Tests that only
    // count frames draw into a small one.
    std::shared_ptr<KOVAGLView> showVideoView(ui::Size size = {320, 480}) {
        auto view = ui::make<KOVAGLView>(ui::Rect{{0, 0}, size});
        show(std::make_shared<ui::ViewController>())->view()->addSubview(view);
        return view;
    }
    void draw(KOVAGLView& view, std::shared_ptr<const Data> bytes, int w, int h) {
        // Drawing happens on another thread, so the wait is what lets a test read the counters and
        // pixels straight after this returns.
        view.render_width_height(std::move(bytes), w, h);
        waitForIdle();
    }
};

TEST_F(KOVAGLViewTest, FramesAreDrawnOrRefusedByTheirSizeAndBytes) {
    const auto view = showVideoView(kSmall);
    ASSERT_TRUE(view->isSetUp());
    const auto full = flatFrame(640, 480, kWhite);
    // Each refusal has a cause of its own. The 70000-wide frame has exactly the bytes it needs,
    // 140000 + 2 × 35000 = 210000, so only its width can be at fault. With the largest height, h +
    // 1 no longer fits in 32 bits, so a size check done in int would overflow. An empty 0 x 0
    // frame counts as drawn even with no bytes.
    const struct {
        const char* what;
        std::shared_ptr<const Data> bytes;
        int w, h;
        bool drawn;
    } frames[] = {
        {"640 x 480", full, 640, 480, true},
        {"odd 641 x 481", flatFrame(641, 481, kWhite), 641, 481, true},
        {"one byte short", std::make_shared<Data>(full->begin(), full->end() - 1), 640, 480, false},
        {"no bytes", nullptr, 640, 480, false},
        {"empty 0 x 0", nullptr, 0, 0, true},
        {"negative width", full, -640, 480, false},
        {"no height", full, 640, 0, false},
        {"wider than a pitch", std::make_shared<Data>(70000 * 3, 16), 70000, 2, false},
        {"the largest height", std::make_shared<Data>(64, 16), 3, std::numeric_limits<std::int32_t>::max(),
         false},
    };
    // Running totals compared after each frame catch one that is counted twice, or not at all, at
    // the row that caused it.
    int drawn = 0;
    int refused = 0;
    for (const auto& frame : frames) {
        draw(*view, frame.bytes, frame.w, frame.h);
        (frame.drawn ? drawn : refused) += 1;
        EXPECT_EQ(view->drawnFrameCount(), drawn) << frame.what;
        EXPECT_EQ(view->refusedFrameCount(), refused) << frame.what;
    }
    // The layer is presented once for each of the three drawn frames and not for the six refused
    // ones.
    EXPECT_EQ(view->glLayer().presentedCount(), drawn);
}

TEST_F(KOVAGLViewTest, FlatFramesReadBackAsTheirBt709Colours) {
    const auto view = showVideoView();
    const struct {
        Yuv colour;
        std::array<int, 4> rgba;
    } cases[] = {{kWhite, {255, 255, 255, 255}}, {kBlack, {0, 0, 0, 255}}, {kBrick, kBrickRgba}};
    for (const auto& flat : cases) {
        draw(*view, flatFrame(640, 480, flat.colour), 640, 480);
        const ui::RgbPixels pixels = view->snapshot();
        ASSERT_EQ(pixels.width, 640);
        ASSERT_EQ(pixels.height, 960);
        // Three corners and the centre of the backing: with the content mode left alone, the
        // picture reaches the edges.
        for (const auto& [x, y] : {std::pair{0, 0}, {320, 480}, {639, 959}, {0, 959}}) {
            expectColour(pixels, x, y, flat.rgba);
        }
    }
}

TEST_F(KOVAGLViewTest, AnOddSizedFrameTakesItsChromaFromTheRightPlaces) {
    const auto view = showVideoView();
    // U is 110 and V is 160 here, so reading one plane in place of the other would shift the
    // colour by more than the tolerance.
    draw(*view, flatFrame(641, 481, kBrick), 641, 481);
    const ui::RgbPixels pixels = view->snapshot();
    // The bottom rows sample the last chroma row: V there must not be read from U or past the end.
    for (const auto& [x, y] : {std::pair{0, 0}, {320, 480}, {639, 959}, {0, 959}}) {
        expectColour(pixels, x, y, kBrickRgba);
    }
}

TEST_F(KOVAGLViewTest, AFourByThreeFrameFitsAPortraitViewWithClearBandsAboveAndBelow) {
    const auto view = showVideoView();
    view->setContentMode(ui::ContentMode::ScaleAspectFit);
    draw(*view, flatFrame(640, 480, kWhite), 640, 480);
    // At 640 pixels wide the frame is 480 high in a backing of 960, half of it, hence y from −0.5
    // to 0.5. The corners run left then right, first for the lower edge and then for the upper.
    EXPECT_EQ(view->vertices(), (std::array<float, 8>{-1, -0.5f, 1, -0.5f, -1, 0.5f, 1, 0.5f}));
    const ui::RgbPixels pixels = view->snapshot();
    // The picture covers rows 240 to 719. Rows 250 and 709 lie just inside it; 100 and 860 fall in
    // the bands, where alpha is 0 too, so they are clear and not black.
    expectColour(pixels, 320, 100, {0, 0, 0, 0});
    expectColour(pixels, 320, 250, {255, 255, 255, 255});
    expectColour(pixels, 320, 709, {255, 255, 255, 255});
    expectColour(pixels, 320, 860, {0, 0, 0, 0});

    // An empty frame keeps the corners instead of dividing by its zero size.
    draw(*view, nullptr, 0, 0);
    EXPECT_EQ(view->vertices(), (std::array<float, 8>{-1, -0.5f, 1, -0.5f, -1, 0.5f, 1, 0.5f}));
}

TEST_F(KOVAGLViewTest, TheCornersAreWorkedOutOnceForEachChangeOfSize) {
    const auto view = showVideoView(kSmall);
    // The size changes at the first, fourth and sixth frames. Going from 640 × 480 to 320 × 240
    // counts although the shape is the same, and so does the return to a size seen before.
    for (const auto& [w, h] :
         {std::pair{640, 480}, {640, 480}, {640, 480}, {320, 240}, {320, 240}, {640, 480}}) {
        draw(*view, flatFrame(w, h, kBlack), w, h);
    }
    EXPECT_EQ(view->drawnFrameCount(), 6);
    EXPECT_EQ(view->verticesUpdateCount(), 3);
}

TEST_F(KOVAGLViewTest, FramesWhileTheApplicationIsAwayAreDroppedAndCountedUntilItIsBack) {
    const auto view = showVideoView(kSmall);
    draw(*view, flatFrame(64, 48, kWhite), 64, 48);
    auto& application = ui::Application::sharedApplication();
    application.enterBackground();
    for (int i = 0; i < 3; ++i) {
        draw(*view, flatFrame(64, 48, kBlack), 64, 48);
    }
    EXPECT_EQ(view->tryLockErrorCount(), 3);
    EXPECT_EQ(view->drawnFrameCount(), 1);
    // The dropped black frames leave the last white picture in the backing.
    expectColour(view->snapshot(), 10, 10, {255, 255, 255, 255});

    application.enterForeground();
    draw(*view, flatFrame(64, 48, kBlack), 64, 48);
    // The count covers the current run of drops and is back at 0 once a frame has been drawn.
    EXPECT_EQ(view->tryLockErrorCount(), 0);
    EXPECT_EQ(view->drawnFrameCount(), 2);
    expectColour(view->snapshot(), 10, 10, {0, 0, 0, 255});
}

TEST_F(KOVAGLViewTest, AViewMadeInTheBackgroundSetsUpAtTheFirstFrameAfterActivation) {
    auto& application = ui::Application::sharedApplication();
    application.enterBackground();
    const auto view = showVideoView(kSmall);
    EXPECT_FALSE(view->isSetUp());
    // A frame that arrives before activation is counted as dropped and does not trigger the setup.
    draw(*view, flatFrame(64, 48, kWhite), 64, 48);
    EXPECT_FALSE(view->isSetUp());
    EXPECT_EQ(view->tryLockErrorCount(), 1);

    application.enterForeground();
    draw(*view, flatFrame(64, 48, kWhite), 64, 48);
    EXPECT_TRUE(view->isSetUp());
    // The frame that sets the view up is itself drawn, not spent on the setup.
    EXPECT_EQ(view->drawnFrameCount(), 1);
}

TEST_F(KOVAGLViewTest, AViewTornDownWithFramesQueuedFromAnotherThreadDropsThem) {
    auto view = showVideoView(kSmall);
    const auto frame = flatFrame(640, 480, kBrick);
    // The lambda holds a strong reference of its own, which ends with the thread; without the join
    // the view could outlive the check below.
    std::thread caller([view, frame] {
        for (int i = 0; i < 20; ++i) {
            view->render_width_height(frame, 640, 480);
        }
    });
    caller.join();
    const std::weak_ptr<KOVAGLView> gone = view;
    view->removeFromSuperview();
    view.reset();
    // Once the queue has run dry, an expired pointer shows that no queued frame still holds the
    // view.
    waitForIdle();
    EXPECT_TRUE(gone.expired());
}

TEST_F(KOVAGLViewTest, TheRenderThreadIsOneNamedThread) {
    auto& thread = KOVAVideoRenderThread::thread();
    EXPECT_EQ(&thread, &KOVAVideoRenderThread::thread());
    EXPECT_EQ(thread.name(), "com.tarnwick.video.render.thread");
    // The test runs on the main thread, so the render thread must be a different one.
    EXPECT_FALSE(thread.isCurrentThread());
}

}  // namespace
}  // namespace parlivo
