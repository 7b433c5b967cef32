// The page count tells a page from a node of the page tree by a glance at the page's bytes; a
// glance may only say "a page" where the PDF library would read a dictionary without /Kids, and
// leaves anything it is not sure of to the library.
#include "platform/pdf/PdfPlainLeaf.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

// A false here doesn't mean the object is no page, only that the glance won't vouch for it. A
// plain dictionary followed by a stream, a comment or an unknown keyword is therefore refused
// along with the real nodes.
TEST(PdfPlainLeafTest, OnlyAPlainDictionaryWithoutKidsIsAPage) {
    struct Case {
        const char* name;
        std::string object;  // what follows "3 0 obj"
        bool page;
    };
    // Rows that skip this helper and expect false are about the ending itself: cut short, or with
    // another object where endobj belongs.
    const auto ended = [](const std::string& object) { return object + "\nendobj\n"; };
    const std::string box = "/MediaBox [0 0 595 842]";
    // The two nesting rows pin the limit from both sides: 31 arrays inside the dictionary make 32
    // levels and pass, 32 arrays make 33 and are refused. In the row of strings, a parenthesis
    // nested in pairs or escaped must not end the string, while an escaped backslash must leave
    // the closing one in force.
    const std::vector<Case> cases{
        {"a page as tools write it",
         ended("<< /Type /Page /Parent 2 0 R " + box +
               " /Contents 4 0 R /Resources << /XObject << /Im0 5 0 R >> >> >>"),
         true},
        {"without white space", "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj", true},
        {"strings that hold delimiters and /Kids",
         ended("<< /Type /Page /T (a >> (b) \\) /Kids) /U <4b 69 64 73> /V () /W (\\\\) >>"), true},
        {"numbers and keywords", ended("<< /A -1.5 /B +.5 /C true /D false /E null /F [1 2.0 3 0 R] >>"),
         true},
        {"nested as deep as may be", ended("<< /A " + std::string(31, '[') + std::string(31, ']') + " >>"),
         true},
        {"a node", ended("<< /Type /Pages /Kids [4 0 R] /Count 1 >>"), false},
        {"/Kids deeper in", ended("<< /Type /Page /Resources << /Kids 1 >> >>"), false},
        {"/Kids as a value", ended("<< /Type /Kids >>"), false},
        {"/Kids escaped", ended("<< /Type /Pages /K#69ds [4 0 R] >>"), false},
        {"/Kids ended by a byte readers differ on", ended("<< /Kids" + std::string(1, '\0') + "[4 0 R] >>"),
         false},
        {"a comment", ended("<< /Type /Page % /Kids [4 0 R]\n>>"), false},
        {"a stream", ended("<< /Length 0 >>\nstream\n\nendstream"), false},
        {"not a dictionary", ended("[/Type /Page]"), false},
        {"an unknown keyword", ended("<< /Type /Page /A foo >>"), false},
        {"a string never closed", ended("<< /Type /Page /T (a >>"), false},
        {"a backslash at the end", "<< /Type /Page /T (a\\", false},
        {"a hex string of other bytes", ended("<< /Type /Page /T <4g> >>"), false},
        {"brackets crossed", ended("<< /A [1 >> ]"), false},
        {"a brace", ended("<< /A { } >>"), false},
        {"cut short", "<< /Type /Page", false},
        {"no endobj", "<< /Type /Page >> 4 0 obj", false},
        {"nested too deep", ended("<< /A " + std::string(32, '[') + std::string(32, ']') + " >>"), false},
    };
    for (const auto& [name, object, page] : cases) {
        SCOPED_TRACE(name);
        // The header is the same for every row, so object 3, generation 0 at offset 0 always
        // matches and the result depends on the object's bytes alone.
        EXPECT_EQ(isPlainPdfLeaf("3 0 obj\n" + object, 0, 3, 0), page);
    }
}

TEST(PdfPlainLeafTest, TheObjectMustBeTheOneNamedWhereTheTableSays) {
    const std::string file = "%PDF-1.4\n3 0 obj << /Type /Page >> endobj\n";
    const auto at = file.find("3 0 obj");
    EXPECT_TRUE(isPlainPdfLeaf(file, at, 3, 0));
    EXPECT_TRUE(isPlainPdfLeaf(file, at - 1, 3, 0));  // white space before it
    EXPECT_FALSE(isPlainPdfLeaf(file, at, 4, 0));
    EXPECT_FALSE(isPlainPdfLeaf(file, at, 3, 1));
    // One byte further on the number 3 is already passed, so what is left no longer names the
    // object.
    EXPECT_FALSE(isPlainPdfLeaf(file, at + 1, 3, 0));
    EXPECT_FALSE(isPlainPdfLeaf(file, file.size(), 3, 0));
    // The greatest offset would wrap round to a small one if something were added to it before it
    // is compared with the size.
    EXPECT_FALSE(isPlainPdfLeaf(file, ~0ull, 3, 0));
    // Past 16 KB of one object the library reads it.
    const auto longPage = "3 0 obj << /Type /Page /T (" + std::string(16 * 1024, 'x') + ") >> endobj\n";
    // The string alone fills the 16 KB, so endobj lies beyond the limit although the object is
    // otherwise a plain page.
    EXPECT_FALSE(isPlainPdfLeaf(longPage, 0, 3, 0));
}

// An object stream's objects are found by its header, and glanced at without "obj" around them.
TEST(PdfPlainLeafTest, AnObjectStreamsPagesAreFoundByItsHeader) {
    const std::string objects =
        "<< /Type /Page >> << /Type /Pages /Kids [7 0 R] >> << /Type /Page /T (>>) >>";
    // The header holds pairs of object number and offset, the offsets counted from the first
    // object. Object 9 is at 18, since the first dictionary has 17 characters and a space follows
    // it; with the 15 characters of header its place in the data is 33.
    const std::string data = "7 0 9 18 12 51 " + objects;
    const std::size_t first = data.size() - objects.size();
    const auto starts = pdfObjectStreamOffsets(data, 3, first);
    ASSERT_EQ(starts.size(), 3u);
    for (const auto& [number, page] : {std::pair{7, true}, {9, false}, {12, true}}) {
        SCOPED_TRACE(number);
        const auto start = pdfObjectStart(starts, number);
        ASSERT_TRUE(start);
        EXPECT_EQ(isPlainPdfLeafInStream(data, *start), page);
    }
    // Number 8 falls between 7 and 9 in the header, so a nearest match would be wrong.
    EXPECT_FALSE(pdfObjectStart(starts, 8));
    EXPECT_FALSE(isPlainPdfLeafInStream(data, data.size()));

    // Any header but plain pairs leaves the stream to the library.
    for (const char* header : {"7 0 9 18 7 51 ", "7 0 9 18 12 18 ", "7 0 9 -18 12 51 ", "7 0 9 18 ",
                               "0 0 9 18 12 51 ", "7 0 9 1e1 12 51 ", "7 0 9 18 12 1234567890 "}) {
        SCOPED_TRACE(header);
        EXPECT_TRUE(
            pdfObjectStreamOffsets(std::string(header) + objects, 3, std::string(header).size()).empty());
    }
}

TEST(PdfPlainLeafTest, OffsetsCountFromTheFirstHeaderWithAVersion) {
    EXPECT_EQ(pdfHeaderOffset("%PDF-1.7\n"), 0u);
    EXPECT_EQ(pdfHeaderOffset("Content-Type: application/pdf\r\n\r\n%PDF-1.4\n"), 33u);
    // The first "%PDF-" has no version after it and is passed over; the second starts at 7.
    EXPECT_EQ(pdfHeaderOffset("%PDF-x %PDF-2.0\n"), 7u);
    // Zero is also the answer when no full header is found, as here with no digit after the point,
    // so a caller can't tell that from a header at the very start.
    EXPECT_EQ(pdfHeaderOffset("%PDF-1."), 0u);
    // A header that begins only after 1024 bytes is not looked for.
    EXPECT_EQ(pdfHeaderOffset(std::string(1024, ' ') + "%PDF-1.4"), 0u);
    EXPECT_EQ(pdfHeaderOffset(""), 0u);
}

}  // namespace
}  // namespace parlivo
