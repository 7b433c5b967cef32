// The PDF reader reads guides from book packages: a PDF as PDF tools write it opens with its
// pages; anything else gives no document and the reason the viewer shows.
#include "platform/pdf/PdfDocument.h"

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixtures/TinyMedia.h"
#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/pdf/PdfReaderLimits.h"
#include "platform/pdf/PdfReaderRun.h"
#include "tests/support/HelperFolder.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/SandboxTest.h"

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

// A tree that names an object twice, or nests too many levels, is damaged: the library's own
// list of pages would copy a page for every time the tree names it, descending once per level.
// A /Kids array in a compressed object stream names one page thousands of times in a few
// hundred bytes. Pages are told from nodes by a glance at their bytes, which leaves to the
// library what it is not sure of, and everything once the library has rebuilt its table.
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
    // Object 3 written twice: a page, then a node of three pages in an update appended without
    // its table. The table names the page, and gives object 4 object 3's offset: reading 4, the
    // library rebuilds its table from the file, which takes the later object 3, the next kid.
    const auto rebuilt = [&] {
        auto bytes = pdf(tree("4 0 R 3 0 R", {page, page, page, page, page}));
        const auto entry = [&bytes](const char* object) {
            return text::format("%010zu 00000 n \n", bytes.find(object));
        };
        const auto wrong = entry("3 0 obj");
        bytes.replace(bytes.find(entry("4 0 obj")), wrong.size(), wrong);
        return bytes + "3 0 obj\n<< /Type /Pages /Kids [5 0 R 6 0 R 7 0 R] >>\nendobj\n%%EOF\n";
    }();
    expectOutcomes({
        {"one page named twice", pdf(tree("3 0 R 3 0 R", {page})), 0, PdfDocument::kDamaged},
        {"one page named 5,000 times, compressed",
         text(testing::pdfOfCompressedObjects(tree(oneLong, {page}))), 0, PdfDocument::kDamaged},
        {"two nodes that share a /Kids array",
         pdf(tree("3 0 R 4 0 R", {"<< /Type /Pages /Kids 5 0 R >>", "<< /Type /Pages /Kids 5 0 R >>",
                                  "[6 0 R 7 0 R]", page, page})),
         0, PdfDocument::kDamaged},
        {"nodes fanning out to one page", pdf(fanningOut), 0, PdfDocument::kDamaged},
        {"a node whose /Kids is written with an escape, naming a page twice",
         pdf(tree("3 0 R", {"<< /Type /Pages /K#69ds [4 0 R 4 0 R] >>", page})), 0, PdfDocument::kDamaged},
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
        {"an object the library finds elsewhere once it has rebuilt its table", rebuilt, 4, nullptr},
        {"pages whose strings name /Kids",
         pdf(tree("3 0 R 4 0 R", {"<< /Type /Page /T (/Kids [3 0 R 3 0 R]) >>", page})), 2, nullptr},
        {"a node whose /Kids is written with an escape, naming a page twice, compressed",
         text(testing::pdfOfCompressedObjects(
             tree("3 0 R", {"<< /Type /Pages /K#69ds [4 0 R 4 0 R] >>", page}))),
         0, PdfDocument::kDamaged},
        {"a sound tree, compressed",
         text(testing::pdfOfCompressedObjects(
             tree("3 0 R 4 0 R", {page, "<< /Type /Pages /Kids [5 0 R 6 0 R] >>", page, page}))),
         3, nullptr},
    });
}

// Before the page tree can be checked the library may take tens of seconds and gigabytes over a
// small file (it read these two for 20 s, at 2 GB and more): it reads in a process of its own,
// stopped at its limits of memory or processor time, never only by the clock, and the file is
// then too large. So is a file of more pages than the limit, though it is whole. The log says
// which.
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
        EXPECT_FALSE(PdfDocument::open(path, &why));
        EXPECT_EQ(why, PdfDocument::kTooLarge);
        EXPECT_THAT(log.text(), logged);
    }
}

// A scanned guide is mostly its pictures, which the count never reads: one larger than the
// memory the reader may take opens (here a page and a picture of zeros the file does not store).
TEST_F(PdfDocumentTest, AGuideLargerThanTheReadersMemoryOpens) {
    constexpr std::size_t kPicture = PdfDocument::kMaxReadingMemory + (std::size_t{64} << 20);
    static_assert(kPicture < PdfDocument::kMaxBytes);
    const std::string path = home() + "/guide.pdf";
    std::ofstream file(path, std::ios::binary);
    std::vector<std::streamoff> offsets;
    const auto object = [&](const std::string& body) {
        offsets.push_back(file.tellp());
        file << offsets.size() << " 0 obj\n" << body << "\nendobj\n";
    };
    file << "%PDF-1.4\n";
    object(kCatalog);
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /Im0 4 0 R >> >> >>");
    object(
        text::format("<< /Type /XObject /Subtype /Image /Width %zu /Height 1 /ColorSpace /DeviceGray "
                     "/BitsPerComponent 8 /Length %zu >>\nstream\n",
                     kPicture, kPicture));
    file.seekp(static_cast<std::streamoff>(kPicture), std::ios::cur);
    file << "\nendstream\nendobj\n";
    const auto table = file.tellp();
    file << "xref\n0 5\n0000000000 65535 f \n";
    for (const auto offset : offsets) {
        file << text::format("%010lld 00000 n \n", static_cast<long long>(offset));
    }
    file << "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" << table << "\n%%EOF\n";
    file.close();
    std::string why;
    const auto document = PdfDocument::open(path, &why);
    ASSERT_TRUE(document) << why;
    EXPECT_EQ(document->numberOfPages(), 1u);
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

// A guide may take its reader seconds of processor time on a slow machine (10,000 pages,
// with its table to rebuild): the reader's limit leaves it room many times over.
TEST_F(PdfDocumentTest, TheReaderMayWorkForSecondsOfProcessorTime) {
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        if (!limitPdfReader(0)) {
            _exit(1);
        }
        // Working, not waiting, for a second and a half.
        timespec spent{};
        while (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent) == 0 &&
               spent.tv_sec * 1000 + spent.tv_nsec / 1'000'000 < 1500) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The machine may be too busy to run the reader at once (other work, at a higher priority):
// it is waited for well past what a guide needs when the reader runs. Only a reader that has
// not finished long after that is stopped, and that is not the file's fault.
TEST_F(PdfDocumentTest, AReaderHeldUpByABusyMachineIsWaitedFor) {
    const testing::FakeHelper reader(home() + "/helpers", "parlivo_pdf_pages",
                                     "sleep 1.7\nprintf '7\\t\\t\\n'\n");
    std::string why;
    const auto document = PdfDocument::open(written(home(), text(tinyPdf(7))), &why);
    ASSERT_TRUE(document) << why;
    EXPECT_EQ(document->numberOfPages(), 7u);
}

// What is not the file's fault is told apart from what is: a reader that is missing, or that
// someone else could have put there, means the application is incomplete.
TEST_F(PdfDocumentTest, WithoutItsReaderTheApplicationIsIncomplete) {
    const std::string folder = home() + "/helpers";
    const std::string path = written(home(), text(tinyPdf(7)));
    const struct {
        const char* name;
        const char* reader;  // the helper's name
        std::filesystem::perms folderPermissions;
    } cases[] = {
        {"no reader", "parlivo_other_helper", std::filesystem::perms::owner_all},
        {"a reader in a folder all may write to", "parlivo_pdf_pages", std::filesystem::perms::all},
    };
    for (const auto& [name, helper, permissions] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(folder);
        const testing::FakeHelper reader(folder, helper, "printf '7\\t\\t\\n'\n");
        std::filesystem::permissions(folder, permissions);
        const testing::LoggedLines log;
        std::string why;
        EXPECT_FALSE(PdfDocument::open(path, &why));
        EXPECT_EQ(why, PdfDocument::kIncomplete);
        EXPECT_THAT(log.text(), HasSubstr("PDF not opened: the application is incomplete, reinstall it"));
    }
}

// The reader stopped only by the clock (after 30 s, which no test waits for) was kept from
// working: the guide may open later. Stopped at its own limits, the file needs too much.
TEST(PdfReaderRunTest, EachWayTheReaderEndsGivesTheReasonTheUserIsTold) {
    const auto ended = [](int status) {
        HelperRun run;
        run.status = status;
        return run;
    };
    HelperRun notRun;
    notRun.notRun = "/opt/parlivo/parlivo_pdf_pages: No such file or directory";
    HelperRun stoppedByTheClock = ended(SIGKILL);
    stoppedByTheClock.timedOut = true;
    HelperRun answered = ended(0);
    answered.output = "3\t\t\n";
    const struct {
        const char* name;
        HelperRun run;
        std::size_t pages;
        const char* refusal;
        ::testing::Matcher<std::string> logged;
    } cases[] = {
        {"its answer", answered, 3, nullptr, ""},
        {"not run", notRun, 0, PdfDocument::kIncomplete,
         "the application is incomplete, reinstall it: its PDF reader cannot run "
         "(/opt/parlivo/parlivo_pdf_pages: No such file or directory)"},
        {"stopped by the clock", stoppedByTheClock, 0, PdfDocument::kNotNow,
         "the PDF reader was stopped after 30 s without finishing: it may open later"},
        {"past its processor time", ended(SIGXCPU), 0, PdfDocument::kTooLarge,
         HasSubstr("s of processor time")},
        {"past its memory", ended(W_EXITCODE(kPdfPagesOutOfMemory, 0)), 0, PdfDocument::kTooLarge,
         "reading it took more than 384 MB"},
    };
    for (const auto& [name, run, pages, refusal, logged] : cases) {
        SCOPED_TRACE(name);
        const auto count = pageCountOfRun(run);
        EXPECT_EQ(count.pages, pages);
        EXPECT_STREQ(count.refusal, refusal);
        EXPECT_THAT(count.why, logged);
    }
}

}  // namespace
}  // namespace parlivo
