// The page count of a PDF, read by the PDF library in a process of its own for PdfDocument: the
// file comes open on standard input, the answer goes to standard output as one line
// (PdfPageCount.h). The process bounds itself before it reads a byte: its address space (what
// the library builds, besides the file's mapping), its processor time, and no core file when it
// is stopped. The file is mapped, not copied: the library reads only the parts it needs, and a
// scanned guide is mostly pictures it never reads.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPageCount.h"
#include "platform/pdf/PdfReaderLimits.h"

namespace {

using parlivo::PdfDocument;

// Tabs and line breaks separate the answer's fields and end it.
std::string oneField(std::string text) {
    for (auto& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

int main() {
    // Only a file's size is known before it is read: the count refuses one past the limit
    // without mapping more than a byte past it.
    struct stat status {};
    if (fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fputs("parlivo_pdf_pages: standard input is not a file\n", stderr);
        return 1;
    }
    const auto size = static_cast<std::size_t>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(status.st_size), PdfDocument::kMaxBytes + 1));
    if (!parlivo::limitPdfReader(size)) {
        std::perror("parlivo_pdf_pages: cannot limit itself");
        return 1;
    }
    // An allocation past the address space ends the reading at once, before the library could
    // take it for damage in the file.
    std::set_new_handler([] { _exit(parlivo::kPdfPagesOutOfMemory); });
    const void* mapping = size == 0 ? nullptr : mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (mapping == MAP_FAILED) {
        std::perror("parlivo_pdf_pages: cannot map the file");
        return 1;
    }
    const auto count =
        parlivo::countPdfPages({static_cast<const char*>(mapping), size}, parlivo::PdfReading::KeptUntilExit);
    const auto answer = std::to_string(count.pages) + '\t' + (count.refusal ? count.refusal : "") + '\t' +
                        oneField(count.why) + '\n';
    // Written at once, not through stdio, whose buffer would be a millisecond of page faults
    // after the count; ended at once: what the count kept goes with the process (a leak check
    // at exit would take it for a leak). No signal is caught here to cut the write short.
    _exit(write(STDOUT_FILENO, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size()) ? 0 : 1);
}
