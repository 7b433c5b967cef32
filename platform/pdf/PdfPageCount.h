#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace parlivo {

// A PDF's pages as the PDF library reads them in this process, with PdfDocument's bounds on the
// page tree. The library's own work is not bounded here: PdfDocument has parlivo_pdf_pages do
// this in a process of its own, under limits.
struct PdfPageCount {
    std::size_t pages = 0;
    // When there are no pages: one of PdfDocument's reasons, and what happened, for the log.
    const char* refusal = nullptr;
    std::string why;

    static PdfPageCount refused(const char* refusal, std::string why) { return {0, refusal, std::move(why)}; }
};

// What becomes of the library's reading of the file once counted. A process that ends with the
// count keeps it: freeing the objects of 10,000 pages costs a fifth of reading them.
enum class PdfReading { Freed, KeptUntilExit };

PdfPageCount countPdfPages(std::string_view bytes, PdfReading reading = PdfReading::Freed);

// parlivo_pdf_pages reads the file on its standard input and writes one line: the pages, the
// refusal and why, separated by tabs (the last two empty for a document). It exits with this
// status when its memory runs out.
constexpr int kPdfPagesOutOfMemory = 3;

}  // namespace parlivo
