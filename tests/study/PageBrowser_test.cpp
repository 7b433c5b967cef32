// The page browser and its page views: wrap-around, the page factor and fit rectangle, zoom,
// jumps, the lists of the centre page and the pictures that cannot be read.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/NSStringAES.h"
#include "study/BookStudyNotifications.h"
#include "study/ImageBrowerView.h"
#include "tests/study/StudyScreenTest.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using testing::NotificationSpy;

class PageBrowserTest : public testing::StudyScreenTest {
  protected:
    // Four pictures (main cover, page 1, page 2, back cover), each named after its position.
    void writeFourPageBook() {
        BookPackageBuilder book("B4");
        book.contentPages(2);
        book.mainCover().background("p0.swf");
        book.page(1).background("p1.swf");
        book.page(2).background("p2.swf");
        book.backCover().background("p3.swf");
        book.write();
    }

    // The picture files of the left, centre and right page views.
    std::vector<std::string> shownPictures() const {
        std::vector<std::string> files;
        for (const auto& view : browser->subviews()) {
            const auto page = std::dynamic_pointer_cast<ImageShowView>(view);
            files.push_back(page && page->imageView()->image() ? page->imageView()->image()->path() : "none");
        }
        return files;
    }

    // The picture files of these positions.
    std::vector<std::string> pictures(const std::vector<std::size_t>& positions) const {
        std::vector<std::string> files;
        for (const auto position : positions) {
            files.push_back(model->arrPaths().at(position));
        }
        return files;
    }

    void swipe(ui::SwipeGestureRecognizer::Direction direction) { driver.swipe(browser, direction); }
};

TEST_F(PageBrowserTest, SwipingWrapsAroundBothEndsAndKeepsTheCentreInTheMiddle) {
    writeFourPageBook();
    openBrowser("B4");
    EXPECT_EQ(shownPictures(), pictures({3, 0, 1}));

    swipe(ui::SwipeGestureRecognizer::Right);  // before the main cover: the back cover
    EXPECT_EQ(browser->curIndex(), 3);
    EXPECT_EQ(shownPictures(), pictures({2, 3, 0}));
    EXPECT_EQ(browser->contentOffset(), (ui::Point{768, 0}));
    EXPECT_EQ(model->lastReadPage(), 3);

    swipe(ui::SwipeGestureRecognizer::Left);  // after the back cover: the main cover
    EXPECT_EQ(browser->curIndex(), 0);
    swipe(ui::SwipeGestureRecognizer::Left);
    EXPECT_EQ(browser->curIndex(), 1);
    EXPECT_EQ(browser->contentOffset(), (ui::Point{768, 0}));
}

// The pictures are found as pages come into view: a page jumped to deep in the book, and then
// the page beyond its neighbour, show their own pictures and hot spots.
TEST_F(PageBrowserTest, PagesNeverShownBeforeShowTheirOwnPicturesAndHotSpots) {
    BookPackageBuilder book("B9");
    book.covers(1).contentPages(9);
    book.module("MODULE 1", 1, 9).unit("Unit 1", 1, 9);
    book.page(6).background("six.swf").clickRead("c6", {10, 10, 100, 40}, "six");
    book.page(7).layoutXml(R"(<page><clickRead cid="c7" x="1" y="1" width="1" height="1" text="x"/></page>)");
    book.page(8).clickRead("c8", {10, 10, 100, 40}, "eight");
    book.write();
    // What each of the left, centre and right views shows: a picture's stored name, or the
    // stand-in for a page without one.
    const auto shown = [this] {
        std::vector<std::string> names;
        for (const auto& view : browser->subviews()) {
            names.push_back(std::dynamic_pointer_cast<ImageShowView>(view)->imageView()->image()->name());
        }
        return names;
    };
    const auto file = [](const std::string& name) { return NSStringAES::MD5String("jpgPage/" + name); };

    openBrowser("B9", 7);  // page 6
    EXPECT_EQ(shown(), (std::vector<std::string>{file("p005.jpg"), file("six.jpg"), "login_password"}));
    const auto centre = browser->getDisplayCenterView();
    ASSERT_EQ(centre->listenLayer()->arrCtrlsSource().size(), 1u);

    swipe(ui::SwipeGestureRecognizer::Left);  // page 7 has no background
    swipe(ui::SwipeGestureRecognizer::Left);  // page 8
    EXPECT_EQ(shown(), (std::vector<std::string>{"login_password", file("p008.jpg"), file("p009.jpg")}));
    ASSERT_EQ(centre->listenLayer()->arrCtrlsSource().size(), 1u);
    EXPECT_EQ(model->arrPaths().at(8), "no data");
}

TEST_F(PageBrowserTest, AOnePageBookShowsItsPageInAllThreeViewsWhicheverWayItIsSwiped) {
    BookPackageBuilder book("B1");
    book.bookXml(
        "<book><totalpages>-2</totalpages><coverpages>0</coverpages><contentpages>0</contentpages></book>");
    book.mainCover().background("only.swf");
    book.write();
    openBrowser("B1");
    ASSERT_EQ(model->arrPaths().size(), 1u);
    for (const auto direction : {ui::SwipeGestureRecognizer::Left, ui::SwipeGestureRecognizer::Right}) {
        swipe(direction);
        EXPECT_EQ(browser->curIndex(), 0);
        EXPECT_EQ(shownPictures(), pictures({0, 0, 0}));
    }
}

TEST_F(PageBrowserTest, ThePictureIsFittedByTheFactorOfTheDesign) {
    writeFourPageBook();
    openBrowser("B4");
    EXPECT_DOUBLE_EQ(browser->scale(), 0.64);  // 896 / 1400, below 768 / 1000
    const auto centre = browser->getDisplayCenterView();
    EXPECT_DOUBLE_EQ(centre->scale(), 0.64);
    EXPECT_EQ(centre->imageFitRect(), (ui::Rect{64, 0, 640, 896}));
    centre->setImage(nullptr);
    EXPECT_EQ(centre->imageFitRect(), ui::Rect{});
    centre->setImage(ui::Image::imageWithData(Data{1, 2, 3}));
    EXPECT_EQ(centre->imageFitRect(), ui::Rect{});
}

TEST_F(PageBrowserTest, DoubleTapsZoomToTheTappedPointAndBackAndZoomingHidesThePopUps) {
    writeFourPageBook();
    openBrowser("B4");
    const auto centre = browser->getDisplayCenterView();
    const NotificationSpy hide(kNotifHidePopView);
    struct Case {
        ui::Point tap;
        ui::Point offset;
    };
    for (const auto& [tap, offset] : {Case{{384, 448}, {384, 448}}, Case{{10, 10}, {0, 0}}}) {
        driver.tapAt(centre, tap, 2);
        EXPECT_DOUBLE_EQ(centre->zoomScale(), 2);
        EXPECT_EQ(centre->contentOffset(), offset);
        driver.tapAt(centre, {offset.x + 300, offset.y + 300}, 2);  // a point on show
        EXPECT_DOUBLE_EQ(centre->zoomScale(), 1);
    }
    EXPECT_GT(hide.count(), 0);

    const int before = hide.count();
    driver.pinch(centre, 1.5);
    EXPECT_DOUBLE_EQ(centre->zoomScale(), 1.5);
    EXPECT_GT(hide.count(), before);
}

TEST_F(PageBrowserTest, SwipingHidesThePopUpsAndResetsTheZoom) {
    writeFourPageBook();
    openBrowser("B4");
    const auto centre = browser->getDisplayCenterView();
    centre->setZoomScale(2);
    const NotificationSpy hide(kNotifHidePopView);
    driver.scroll(browser, {768, 0});  // a zoomed page takes swipes itself: drag the browser
    EXPECT_EQ(browser->curIndex(), 1);
    EXPECT_DOUBLE_EQ(centre->zoomScale(), 1);
    EXPECT_GE(hide.count(), 2);  // while scrolling, and once the page has settled
}

// The pop-ups close once per movement of the browser and once more when the page has settled;
// putting back a zoom of 1 that the page already has is no zoom and closes nothing.
TEST_F(PageBrowserTest, APageChangeHidesThePopUpsOnceMoreOnlyWhenItUndoesAZoom) {
    struct Case {
        const char* name;
        double zoom;
        bool swipe;  // else a jump
        int posts;
    };
    const Case cases[] = {
        {"jump", 1, false, 0},
        {"jump from a zoomed page", 2, false, 1},
        // The drag and the return to the middle each move the browser.
        {"swipe", 1, true, 3},
        {"swipe from a zoomed page", 2, true, 4},
    };
    writeFourPageBook();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openBrowser("B4");
        browser->getDisplayCenterView()->setZoomScale(c.zoom);
        const NotificationSpy hide(kNotifHidePopView);
        if (c.swipe) {
            driver.scroll(browser, {768, 0});  // a zoomed page takes swipes itself: drag the browser
        } else {
            browser->displayPageCurIndex(1);
        }
        EXPECT_EQ(browser->curIndex(), 1);
        EXPECT_DOUBLE_EQ(browser->getDisplayCenterView()->zoomScale(), 1);
        EXPECT_EQ(hide.count(), c.posts);
        browser->removeFromSuperview();
    }
}

TEST_F(PageBrowserTest, AJumpResetsTheZoomAndAPositionOutsideThePagesIsIgnored) {
    writeFourPageBook();
    openBrowser("B4", 2);
    EXPECT_EQ(browser->curIndex(), 2);
    const auto centre = browser->getDisplayCenterView();
    centre->setZoomScale(2);
    browser->displayPageCurIndex(2);  // the same page
    EXPECT_DOUBLE_EQ(centre->zoomScale(), 1);

    for (const std::int64_t outside : {-2, 5, 40}) {
        browser->displayPageCurIndex(outside);
        EXPECT_EQ(browser->curIndex(), 2) << outside;
        EXPECT_EQ(model->lastReadPage(), 2) << outside;
    }
    browser->displayPageCurIndex(4);  // the page count wraps to the main cover
    EXPECT_EQ(browser->curIndex(), 0);
    browser->displayPageCurIndex(-1);
    EXPECT_EQ(browser->curIndex(), 3);
}

TEST_F(PageBrowserTest, CoversAndTheFirstContentPageHaveNoHotSpotsAndNoModule) {
    BookPackageBuilder book("B7");
    book.covers(1).contentPages(3);
    book.module("MODULE 1", 1, 3).unit("Unit 1", 1, 3);
    book.page(1).clickRead("c1", {10, 10, 100, 40}, "one");
    book.page(2).clickRead("c2", {10, 10, 100, 40}, "two");
    book.write();
    openBrowser("B7", 2);  // page 1
    const auto centre = browser->getDisplayCenterView();
    EXPECT_FALSE(centre->arrListenBlocks.has_value());
    EXPECT_EQ(model->currentModule(), "");
    EXPECT_EQ(centre->listenLayer(), nullptr);

    browser->displayPageCurIndex(3);  // page 2
    ASSERT_TRUE(centre->arrListenBlocks.has_value());
    EXPECT_EQ(model->currentModule(), "MODULE 1");
    ASSERT_EQ(centre->listenLayer()->arrCtrlsSource().size(), 1u);

    browser->displayPageCurIndex(2);  // back on page 1: the layer is cleared
    EXPECT_EQ(centre->listenLayer()->arrCtrlsSource().size(), 0u);
    EXPECT_TRUE(centre->imageView()->subviews().empty());
}

TEST_F(PageBrowserTest, AnUnreadablePictureShowsTheStandInAndLaterPagesPlaceTheirHotSpotsByTheirOwnPicture) {
    BookPackageBuilder book("B8");
    book.covers(1).contentPages(4).pictureSize(10, 10);  // square pages, unlike the stand-in
    book.module("MODULE 1", 1, 4).unit("Unit 1", 1, 4);
    book.page(2).background("broken.swf").clickRead("c2", {100, 100, 200, 50}, "two");
    book.page(3).clickRead("c3", {100, 100, 200, 50}, "three");
    book.file("jpgPage/broken.jpg", Data{'n', 'o', 't'});
    book.write();
    openBrowser("B8", 3);  // page 2: the layer is made over the stand-in
    const auto centre = browser->getDisplayCenterView();
    EXPECT_EQ(centre->imageView()->image()->name(), "login_password");
    EXPECT_EQ(centre->imageFitRect(), (ui::Rect{64, 0, 640, 896}));  // the stand-in is 100 × 140

    driver.swipe(browser, ui::SwipeGestureRecognizer::Left);  // page 3, a square picture
    EXPECT_EQ(centre->imageFitRect(), (ui::Rect{0, 64, 768, 768}));
    ASSERT_EQ(centre->listenLayer()->arrCtrlsSource().size(), 1u);
    EXPECT_EQ(centre->listenLayer()->arrCtrlsSource()[0]->frame(), (ui::Rect{64, 128, 128, 32}));
}

TEST_F(PageBrowserTest, ABookOfBillionsOfPagesOpensAsOneWithoutPages) {
    BookPackageBuilder book("BIG");
    book.totalPages(std::numeric_limits<int>::max());
    book.write();
    openBrowser("BIG");
    EXPECT_TRUE(model->arrPaths().empty());
    EXPECT_EQ(browser->curIndex(), 0);
    EXPECT_EQ(browser->getDisplayCenterView()->imageView()->image(), nullptr);
}

}  // namespace
}  // namespace parlivo
