// The advert carousel driven as a finger and the clock drive it: its pages and copies, the
// wrap at both ends, the automatic advance and the tap reports.
#include "app/MyAdView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/widgets/RemoteImage.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

// The carousel is drawn from a list of images, then moved by swipes, by the clock or by setting
// the offset, and its resting page, page control and reported taps are checked. With n images,
// page p shows image p - 1, while pages 0 and n + 1 are copies of the last and the first. The
// helpers that read pages need a draw with at least one image first, since an empty list creates
// no views.
constexpr double kWidth = 320;
constexpr double kHeight = 165;

class RecordingAdDelegate : public MyAdViewDelegate {
  public:
    void myAdViewTappedAtIndex(std::int64_t index) override { taps.push_back(index); }
    std::vector<std::int64_t> taps;
};

class MyAdViewTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        const Data png = tinyPng(4, 2, 200, 0, 0);
        server.on("GET", "/ad.png", Reply::file(std::string(png.begin(), png.end()), false));
        host = show(std::make_shared<ui::ViewController>());
        adView = ui::make<MyAdView>(ui::Rect{0, 0, kWidth, kHeight});
        adView->setDelegate(delegate);
        host->view()->addSubview(adView);
    }

    // Passes blank names of equal count, so the second list supplies the images: a web address or
    // the name of an application image. It waits for web images to load before it settles; the 3.0
    // is the seconds between automatic advances.
    void draw(const std::vector<std::string>& images) {
        adView->drawAdViewWithNameArray_urlArray_animationDurtion(std::vector<std::string>(images.size()),
                                                                  images, 3.0);
        ASSERT_TRUE(eventually([] { return RemoteImage::pending() == 0; }));
        testing::waitForIdle();
    }

    std::shared_ptr<ui::ImageView> page(std::size_t index) const {
        return std::dynamic_pointer_cast<ui::ImageView>(adView->scrollView()->subviews().at(index));
    }
    // The page the scroll view rests on.
    int shownPage() const { return static_cast<int>(adView->scrollView()->contentOffset().x / kWidth); }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<MyAdView> adView;
    std::shared_ptr<RecordingAdDelegate> delegate = std::make_shared<RecordingAdDelegate>();
};

// The pages are slide_3, web, slide_3, web. The web image is on pages 1 and 3 and each of them
// fetches it, which makes two requests.
TEST_F(MyAdViewTest, TwoImagesGiveFourPagesWithACopyAtEachEndAndOpenOnTheFirst) {
    draw({server.url("/ad.png"), "slide_3.jpg"});
    ASSERT_EQ(adView->scrollView()->subviews().size(), 4u);
    EXPECT_EQ(adView->scrollView()->contentSize(), (ui::Size{4 * kWidth, kHeight}));
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page(i)->frame(), (ui::Rect{static_cast<double>(i) * kWidth, 0, kWidth, kHeight}));
        ASSERT_NE(page(i)->image(), nullptr);
        // Pages 0 and 2 are the application image, 1 and 3 the loaded web image.
        EXPECT_EQ(page(i)->image()->name(), i % 2 == 0 ? "slide_3.jpg" : "");
    }
    EXPECT_EQ(server.requestsTo("/ad.png").size(), 2u);
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(adView->pageControl()->numberOfPages(), 2);
    EXPECT_EQ(adView->pageControl()->currentPage(), 0);
    EXPECT_EQ(adView->pageControl()->frame(), (ui::Rect{0, kHeight - 20, kWidth, 20}));
}

// From page 1 the first swipe reaches offset 0, the copy of the last image, and the view jumps to
// page 2, which is the real one. The second reaches page 3, the copy of the first image, and jumps
// back to page 1.
TEST_F(MyAdViewTest, SwipesPastEitherEndLandOnTheRealImage) {
    draw({"slide_3.jpg", "slide_4.png"});
    driver.scroll(adView->scrollView(), {-kWidth, 0});  // right, from the first image
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(adView->pageControl()->currentPage(), 1);
    driver.scroll(adView->scrollView(), {kWidth, 0});  // left, from the last image
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(adView->pageControl()->currentPage(), 0);
}

TEST_F(MyAdViewTest, TheTimerAdvancesAndJumpsFromTheLastImageToTheFirst) {
    draw({"slide_3.jpg", "slide_4.png"});
    driver.advanceClock(3.0);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(adView->pageControl()->currentPage(), 1);
    driver.advanceClock(3.0);
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(adView->pageControl()->currentPage(), 0);
}

// Reported indexes are page - 1, so pages 1 and 2 give 0 and 1. Setting the offset directly leaves
// a copy on show, where a finished swipe would have jumped away from it.
TEST_F(MyAdViewTest, ATapReportsItsImageAndTheCopiesStaySilent) {
    draw({"slide_3.jpg", "slide_4.png"});
    driver.tap(page(1));
    driver.scroll(adView->scrollView(), {kWidth, 0});
    driver.tap(page(2));
    // A copy, as a swipe shows it before it comes to rest.
    adView->scrollView()->setContentOffset({0, 0});
    driver.tap(page(0));
    adView->scrollView()->setContentOffset({3 * kWidth, 0});
    driver.tap(page(3));
    EXPECT_EQ(delegate->taps, (std::vector<std::int64_t>{0, 1}));
}

TEST_F(MyAdViewTest, AnEmptyListDrawsNothingAndStartsNoTimer) {
    draw({});
    EXPECT_EQ(adView->numberOfImages(), 0);
    EXPECT_EQ(adView->timer(), nullptr);
    EXPECT_TRUE(adView->subviews().empty());
    driver.advanceClock(3.0);
}

// The fixture's pointer is the delegate's only owner, so expiry after the reset proves the view
// holds it weakly. The view must die once its superview and the fixture let go, which a timer
// owning it would prevent. The local timer pointer lets isValid be asked afterwards.
TEST_F(MyAdViewTest, TheViewHoldsNeitherItsDelegateNorItsTimerBeyondItsLife) {
    draw({"slide_3.jpg", "slide_4.png"});
    const std::weak_ptr<RecordingAdDelegate> weakDelegate = delegate;
    delegate.reset();
    EXPECT_TRUE(weakDelegate.expired());
    const std::shared_ptr<Timer> timer = adView->timer();
    ASSERT_TRUE(timer->isValid());
    const std::weak_ptr<MyAdView> weakView = adView;
    adView->removeFromSuperview();
    adView.reset();
    EXPECT_TRUE(weakView.expired());
    EXPECT_FALSE(timer->isValid());
}

}  // namespace
}  // namespace parlivo::testing
