// The PDF reader reads guides from book packages: a PDF as PDF tools write it opens with its
// pages; anything else gives no document and the reason the viewer shows.
#include "platform/widgets/PdfDocument.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/widgets/PdfViewer.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using testing::encryptedPdf;
using ::testing::HasSubstr;
using testing::tinyPdf;
using testing::truncatedPdf;

std::string text(const Data& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A path in the sandbox holding `bytes`.
std::string written(const std::string& folder, const std::string& bytes) {
    const std::string path = folder + "/guide.pdf";
    fileio::writeFileAtomically(path, bytes, 0644);
    return path;
}

constexpr const char* kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
constexpr const char* kPage = "<< /Type /Page /MediaBox [0 0 200 200] >>";

// A file of testdata/pdf (written by scripts/make-pdfs.sh with Ghostscript and qpdf).
std::string toolMade(const std::string& name) {
    const auto bytes = fileio::readFile(std::string(PARLIVO_SOURCE_DIR) + "/testdata/pdf/" + name);
    if (!bytes) {
        ADD_FAILURE() << "run scripts/make-pdfs.sh to make testdata/pdf/" << name;
    }
    return bytes.value_or("");
}

class PdfDocumentTest : public testing::SandboxTest {
  protected:
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t pages;    // 0: no document
        const char* refusal;  // why not
    };

    void expectOutcomes(const std::vector<Case>& cases) const {
        for (const auto& [name, bytes, pages, refusal] : cases) {
            SCOPED_TRACE(name);
            std::string why;
            const auto document = PdfDocument::open(written(home(), bytes), &why);
            if (pages == 0) {
                EXPECT_FALSE(document);
                EXPECT_EQ(why, refusal);
            } else {
                ASSERT_TRUE(document);
                EXPECT_EQ(document->numberOfPages(), pages);
                EXPECT_EQ(why, "");
            }
        }
    }
};

TEST_F(PdfDocumentTest, APdfAsToolsWriteItOpensWithItsPagesAndAnyOtherFileSaysWhyNot) {
    const std::string threePages = toolMade("three-pages.pdf");
    const std::string objectStreams = toolMade("object-streams.pdf");
    // Mail and download tools leave such bytes; offsets count from the header.
    const std::string before = "Content-Type: application/pdf\r\n\r\n";
    const std::string after = "\n--boundary--\n";
    expectOutcomes({
        {"a cross-reference table", threePages, 3, nullptr},
        {"object and cross-reference streams", objectStreams, 3, nullptr},
        {"AES-256 with an empty user password", toolMade("empty-user-password-aes256.pdf"), 3, nullptr},
        {"AES-128 with an empty user password", toolMade("empty-user-password-aes128.pdf"), 3, nullptr},
        {"bytes around a table", before + threePages + after, 3, nullptr},
        {"bytes around streams", before + objectStreams + after, 3, nullptr},
        {"the guides of book packages", text(tinyPdf(2)), 2, nullptr},
        {"a user password", toolMade("user-password.pdf"), 0, PdfDocument::kNeedsPassword},
        {"a password no one can give", text(encryptedPdf()), 0, PdfDocument::kNeedsPassword},
        {"cut in the middle", threePages.substr(0, threePages.size() / 2), 0, PdfDocument::kDamaged},
        {"cut in the middle, streams", objectStreams.substr(0, objectStreams.size() / 2), 0,
         PdfDocument::kDamaged},
        {"the first half of a small one", text(truncatedPdf()), 0, PdfDocument::kDamaged},
        {"a page tree without pages", text(tinyPdf(0)), 0, PdfDocument::kWithoutPages},
        {"a header further in than readers look", std::string(PdfDocument::kHeaderWindow, ' ') + threePages,
         0, PdfDocument::kNotAPdf},
        {"no header", threePages.substr(1), 0, PdfDocument::kNotAPdf},
        {"a web page", "<html>guide</html>", 0, PdfDocument::kNotAPdf},
        {"empty", "", 0, PdfDocument::kNotAPdf},
    });
    for (const auto& path : {home() + "/none.pdf", home()}) {  // missing, a folder
        std::string why;
        EXPECT_FALSE(PdfDocument::open(path, &why));
        EXPECT_EQ(why, PdfDocument::kUnreadable);
    }
}

// The library lists pages by copying a page for every time the tree names it, descending once
// per level: a tree that names an object twice, or nests too many levels, is damaged before
// that. A /Kids array in a compressed object stream names one page thousands of times in a few
// hundred bytes.
TEST_F(PdfDocumentTest, APageTreeThatNamesAnObjectTwiceOrIsTooDeepIsDamaged) {
    const std::string catalog = kCatalog;
    const std::string page = kPage;
    // Object 2 the root, whose /Kids are `kids`; then `more`, numbered from 3.
    const auto tree = [&](const std::string& kids, std::vector<std::string> more) {
        more.insert(more.begin(), {catalog, "<< /Type /Pages /Kids [" + kids + "] >>"});
        return more;
    };
    std::string oneLong;
    for (std::size_t time = 0; time < 5000; ++time) {
        oneLong += "3 0 R ";
    }
    // Each node names the next twice: 2^16 listings of the last page.
    std::vector<std::string> fanningOut{catalog};
    for (int node = 2; node < 18; ++node) {
        fanningOut.push_back(text::format("<< /Type /Pages /Kids [%d 0 R %d 0 R] >>", node + 1, node + 1));
    }
    fanningOut.push_back(page);
    // A chain of nodes `levels` deep down to one page.
    const auto chain = [&](std::size_t levels) {
        std::vector<std::string> objects{catalog};
        for (std::size_t node = 2; node < levels + 2; ++node) {
            objects.push_back(text::format("<< /Type /Pages /Kids [%zu 0 R] >>", node + 1));
        }
        objects.push_back(page);
        return text(testing::pdfOfObjects(objects));
    };
    const auto pdf = [](const std::vector<std::string>& objects) {
        return text(testing::pdfOfObjects(objects));
    };
    expectOutcomes({
        {"one page named twice", pdf(tree("3 0 R 3 0 R", {page})), 0, PdfDocument::kDamaged},
        {"one page named 5,000 times, compressed",
         text(testing::pdfOfCompressedObjects(tree(oneLong, {page}))), 0, PdfDocument::kDamaged},
        {"two nodes that share a /Kids array",
         pdf(tree("3 0 R 4 0 R", {"<< /Type /Pages /Kids 5 0 R >>", "<< /Type /Pages /Kids 5 0 R >>",
                                  "[6 0 R 7 0 R]", page, page})),
         0, PdfDocument::kDamaged},
        {"nodes fanning out to one page", pdf(fanningOut), 0, PdfDocument::kDamaged},
        // The library climbs from a page the catalog names to the tree's root.
        {"a page the catalog names, in a tree that names it twice",
         pdf({"<< /Type /Catalog /Pages 3 0 R >>", "<< /Type /Pages /Kids [3 0 R 3 0 R] >>",
              "<< /Type /Page /Parent 2 0 R >>"}),
         0, PdfDocument::kDamaged},
        {"a loop of parents",
         pdf({catalog, "<< /Type /Page /Parent 3 0 R >>", "<< /Type /Pages /Kids [2 0 R] /Parent 2 0 R >>"}),
         0, PdfDocument::kDamaged},
        {"too deep", chain(PdfDocument::kMaxPageTreeDepth + 1), 0, PdfDocument::kDamaged},
        {"as many pages as may be", text(tinyPdf(PdfDocument::kMaxPages)), PdfDocument::kMaxPages, nullptr},
        {"as deep as may be", chain(PdfDocument::kMaxPageTreeDepth), 1, nullptr},
        {"a page the catalog names, in a sound tree",
         pdf({"<< /Type /Catalog /Pages 3 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] >>",
              "<< /Type /Page /Parent 2 0 R >>", "<< /Type /Page /Parent 2 0 R >>"}),
         2, nullptr},
        {"a sound tree, compressed",
         text(testing::pdfOfCompressedObjects(
             tree("3 0 R 4 0 R", {page, "<< /Type /Pages /Kids [5 0 R 6 0 R] >>", page, page}))),
         3, nullptr},
    });
}

// Before the page tree can be checked the library may take tens of seconds and gigabytes over a
// small file (it read these two for 20 s, at 2 GB and more): it reads in a process of its own,
// stopped at its limits, and the file is then too large. So is a file of more pages than the
// limit, though it is whole. The log says which.
TEST_F(PdfDocumentTest, AFileThatNeedsMoreThanAGuideDoesIsTooLargeAndTheLogSaysWhy) {
    std::string tenMillionKids = "<< /Type /Pages /Kids [";
    for (int kid = 0; kid < 10'000'000; ++kid) {
        tenMillionKids += "1 ";
    }
    tenMillionKids += "] >>";
    const auto stoppedAtALimit = HasSubstr("PDF not opened: reading it took more than");
    const struct {
        const char* name;
        std::string bytes;
        ::testing::Matcher<std::string> logged;
    } cases[] = {
        {"ten million kids in a 20 KB object stream",
         text(testing::pdfOfCompressedObjects({kCatalog, tenMillionKids, kPage})), stoppedAtALimit},
        {"an object stream of 1 MB that inflates to 1 GiB",
         text(testing::pdfOfCompressedObjects({kCatalog, "<< /Type /Pages /Kids [3 0 R] >>", kPage},
                                              std::size_t{1} << 30)),
         stoppedAtALimit},
        {"a page more than the limit", text(tinyPdf(PdfDocument::kMaxPages + 1)),
         HasSubstr("PDF not opened: it has more than 10,000 pages")},
    };
    for (const auto& [name, bytes, logged] : cases) {
        SCOPED_TRACE(name);
        const auto path = written(home(), bytes);
        const testing::LoggedLines log;
        std::string why;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(PdfDocument::open(path, &why));
        // The reader's deadline bounds it, whatever the machine's load: 2 s in a plain build.
        EXPECT_LT(std::chrono::steady_clock::now() - started,
                  std::chrono::milliseconds(PdfDocument::kMaxReadingMilliseconds + 500));
        EXPECT_EQ(why, PdfDocument::kTooLarge);
        EXPECT_THAT(log.text(), logged);
    }
}

// A file past the limit is refused without being read whole (the file is sparse: reading it
// all would take gigabytes of memory).
TEST_F(PdfDocumentTest, AFileLargerThanTheLimitGivesNoDocument) {
    const std::string path = written(home(), text(tinyPdf()));
    std::filesystem::resize_file(path, 4 * PdfDocument::kMaxBytes);
    {
        std::ofstream tail(path, std::ios::binary | std::ios::in | std::ios::out);
        tail.seekp(static_cast<std::streamoff>(4 * PdfDocument::kMaxBytes - 8));
        tail << "%%EOF\n";
    }
    std::string why;
    EXPECT_FALSE(PdfDocument::open(path, &why));
    EXPECT_EQ(why, PdfDocument::kTooLarge);
}

using PdfViewerTest = testing::ScreenTest;

TEST_F(PdfViewerTest, TheViewerShowsThePageOfHowManyAndPagesBySwipes) {
    EXPECT_FALSE(PdfViewer::viewerWithDocument(nullptr));
    const auto viewer = PdfViewer::viewerWithDocument(PdfDocument::open(written(home(), text(tinyPdf(3)))));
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
