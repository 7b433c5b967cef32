// The PDF reader reads files from book packages: only a whole, unencrypted PDF gives a
// document, and the viewer pages through it.
#include "platform/widgets/PdfDocument.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/core/FileIo.h"
#include "platform/widgets/PdfViewer.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using testing::encryptedPdf;
using testing::tinyPdf;
using testing::truncatedPdf;

std::string text(const Data& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class PdfDocumentTest : public testing::SandboxTest {
  protected:
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = home() + "/" + name;
        fileio::writeFileAtomically(path, bytes, 0644);
        return path;
    }
};

TEST_F(PdfDocumentTest, OnlyAWholeUnencryptedPdfWithPagesOpens) {
    const std::string one = text(tinyPdf());
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t pages;  // 0: no document
    };
    const std::vector<Case> cases{
        {"one page", one, 1},
        {"three pages, the page tree not counted", text(tinyPdf(3)), 3},
        {"\"/Type/Page\" without a space", "%PDF-1.4\n1 0 obj<</Type/Page>>endobj\n" + one.substr(9), 2},
        {"encrypted", text(encryptedPdf()), 0},
        {"truncated", text(truncatedPdf()), 0},
        {"cut before the end marker", one.substr(0, one.rfind("%%EOF")), 0},
        {"a start offset past the end", one.substr(0, one.rfind("startxref")) + "startxref\n999999\n%%EOF\n",
         0},
        {"no header", one.substr(1), 0},
        {"a page tree without pages",
         "%PDF-1.4\n1 0 obj<</Type /Pages /Count 0>>endobj\nxref\nstartxref\n9\n%%EOF\n", 0},
        {"not a PDF", "<html>guide</html>", 0},
        {"empty", "", 0},
    };
    for (const auto& [name, bytes, pages] : cases) {
        SCOPED_TRACE(name);
        const auto document = PdfDocument::open(write("guide.pdf", bytes));
        if (pages == 0) {
            EXPECT_FALSE(document);
        } else {
            ASSERT_TRUE(document);
            EXPECT_EQ(document->numberOfPages(), pages);
        }
    }
    EXPECT_FALSE(PdfDocument::open(home() + "/none.pdf"));
    EXPECT_FALSE(PdfDocument::open(home()));  // a folder
}

// A file past the limit is refused without being read whole (the file is sparse: reading it
// all would take gigabytes of memory).
TEST_F(PdfDocumentTest, AFileLargerThanTheLimitGivesNoDocument) {
    const std::string path = write("huge.pdf", text(tinyPdf()));
    std::filesystem::resize_file(path, 4 * PdfDocument::kMaxBytes);
    {
        std::ofstream tail(path, std::ios::binary | std::ios::in | std::ios::out);
        tail.seekp(static_cast<std::streamoff>(4 * PdfDocument::kMaxBytes - 8));
        tail << "%%EOF\n";
    }
    EXPECT_FALSE(PdfDocument::open(path));
}

using PdfViewerTest = testing::ScreenTest;

TEST_F(PdfViewerTest, TheViewerShowsThePageOfHowManyAndPagesBySwipes) {
    EXPECT_FALSE(PdfViewer::viewerWithDocument(nullptr));
    const auto viewer = PdfViewer::viewerWithDocument(PdfDocument::fromBytes(text(tinyPdf(3))));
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
