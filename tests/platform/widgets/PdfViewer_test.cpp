// The PDF viewer shows a guide's page of how many, and turns its pages by swipes.
#include "platform/widgets/PdfViewer.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/core/FileIo.h"
#include "platform/pdf/PdfDocument.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using PdfViewerTest = testing::ScreenTest;

TEST_F(PdfViewerTest, TheViewerShowsThePageOfHowManyAndPagesBySwipes) {
    EXPECT_FALSE(PdfViewer::viewerWithDocument(nullptr));
    const auto pages = testing::tinyPdf(3);
    const std::string guide = home() + "/guide.pdf";
    fileio::writeFileAtomically(guide, std::string(pages.begin(), pages.end()), 0644);
    const auto viewer = PdfViewer::viewerWithDocument(PdfDocument::open(guide));
    ASSERT_TRUE(viewer);
    show(viewer);
    EXPECT_TRUE(driver.exists("1 / 3"));
    const auto page = driver.findById("pdfPage");
    for (const auto& [direction, shown] :
         std::vector<std::pair<ui::SwipeGestureRecognizer::Direction, const char*>>{
             {ui::SwipeGestureRecognizer::Right, "1 / 3"},  // no page before the first
             {ui::SwipeGestureRecognizer::Left, "2 / 3"},
             {ui::SwipeGestureRecognizer::Left, "3 / 3"},
             {ui::SwipeGestureRecognizer::Left, "3 / 3"},  // nor after the last
             {ui::SwipeGestureRecognizer::Right, "2 / 3"},
         }) {
        driver.swipe(page, direction);
        EXPECT_EQ(viewer->pageLabel()->text(), shown);
    }
}

}  // namespace
}  // namespace parlivo
