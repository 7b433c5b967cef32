// The page count of a PDF, read by the PDF library in a process of its own for PdfDocument: the
// file comes on standard input, the answer goes to standard output as one line (PdfPageCount.h).
// The process bounds itself before it reads a byte: its address space (the file and what the
// library builds from it), its processor time, and no core file when it is stopped.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/SanitizedBuild.h"
#include "platform/widgets/PdfDocument.h"
#include "platform/widgets/PdfPageCount.h"

namespace {

using parlivo::PdfDocument;

// Lowered to the limits this process was given, when those are lower.
bool limit(int resource, rlim_t soft, rlim_t hard) {
    rlimit value{};
    if (getrlimit(resource, &value) != 0) {
        return false;
    }
    value = {std::min(soft, value.rlim_max), std::min(hard, value.rlim_max)};
    return setrlimit(resource, &value) == 0;
}

bool limitThisProcess() {
    // A sanitizer reserves terabytes of address space for itself: there the processor time
    // bounds the memory too.
    if (!parlivo::kSanitizedBuild &&
        !limit(RLIMIT_AS, PdfDocument::kMaxReadingMemory, PdfDocument::kMaxReadingMemory)) {
        return false;
    }
    // Past the soft limit the kernel sends SIGXCPU, which ends the process; the hard limit kills.
    return limit(RLIMIT_CPU, PdfDocument::kMaxReadingCpuSeconds, PdfDocument::kMaxReadingCpuSeconds + 1) &&
           limit(RLIMIT_CORE, 0, 0);
}

// The file, at most one byte past the limit (the count refuses it then); none on a read error.
bool readInput(std::string& bytes) {
    char buffer[64 * 1024];
    while (bytes.size() <= PdfDocument::kMaxBytes) {
        const auto got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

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
    if (!limitThisProcess()) {
        std::perror("parlivo_pdf_pages: cannot limit itself");
        return 1;
    }
    // An allocation past the address space ends the reading at once, before the library could
    // take it for damage in the file.
    std::set_new_handler([] { _exit(parlivo::kPdfPagesOutOfMemory); });
    std::string bytes;
    if (struct stat status{}; fstat(STDIN_FILENO, &status) == 0 && status.st_size > 0 &&
                              static_cast<std::uintmax_t>(status.st_size) <= PdfDocument::kMaxBytes) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    if (!readInput(bytes)) {
        std::perror("parlivo_pdf_pages: cannot read the file");
        return 1;
    }
    const auto count = parlivo::countPdfPages(bytes);
    const auto answer = std::to_string(count.pages) + '\t' + (count.refusal ? count.refusal : "") + '\t' +
                        oneField(count.why) + '\n';
    return std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() && std::fflush(stdout) == 0
               ? 0
               : 1;
}
