/*
 * Turns a finished run of the PDF reader process into its page count, or into a refusal with what
 * happened for the log. The checks go from the outside in: did it start, did the clock stop it,
 * did a signal end it, what status did it exit with. The line it wrote is parsed only after status
 * 0, so whatever a failed run printed is never taken for a count.
 */
#include "platform/pdf/PdfReaderRun.h"

#include <charconv>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/wait.h>

#include "platform/core/Text.h"
#include "platform/pdf/PdfDocument.h"

namespace parlivo {
namespace {

// The reader's line: the pages, the refusal and why, separated by tabs.
PdfPageCount readAnswer(std::string_view line) {
    const auto unreadable =
        PdfPageCount::refused(PdfDocument::kUnreadable, "the PDF reader's answer is unreadable");
    const auto first = line.find('\t');
    const auto second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    // The closing line break shows the line came whole. It also keeps the length size - second - 2
    // below from wrapping under zero.
    if (second == std::string_view::npos || line.empty() || line.back() != '\n') {
        return unreadable;
    }
    std::size_t pages = 0;
    const auto [end, failed] = std::from_chars(line.data(), line.data() + first, pages);
    // The number must fill the field up to the first tab: "12x", an empty field or a count too big
    // for size_t is unreadable.
    if (failed != std::errc() || end != line.data() + first) {
        return unreadable;
    }
    if (pages > 0) {
        return {pages, nullptr, {}};
    }
    // In "0\tR\twhy\n" the tabs are at 1 and 3: the refusal is one byte from 2, the reason 8 - 3 -
    // 2 = 3 bytes from 4.
    const auto refusal = line.substr(first + 1, second - first - 1);
    for (const char* known :
         {PdfDocument::kUnreadable, PdfDocument::kTooLarge, PdfDocument::kNotAPdf,
          PdfDocument::kNeedsPassword, PdfDocument::kDamaged, PdfDocument::kWithoutPages}) {
        // The result carries PdfDocument's own constant, not a pointer into the line, which may be
        // gone before the result is.
        if (refusal == known) {
            return PdfPageCount::refused(known,
                                         std::string(line.substr(second + 1, line.size() - second - 2)));
        }
    }
    return unreadable;
}

}  // namespace

PdfPageCount pageCountOfRun(const HelperRun& run) {
    if (!run.notRun.empty()) {
        return PdfPageCount::refused(
            PdfDocument::kIncomplete,
            "the application is incomplete, reinstall it: its PDF reader cannot run (" + run.notRun + ")");
    }
    // Asked before the signal: a run the clock ended with SIGKILL would otherwise pass for one
    // over its processor time.
    if (run.timedOut) {
        return PdfPageCount::refused(
            PdfDocument::kNotNow,
            text::format("the PDF reader was stopped after %d s without finishing: it may open later",
                         PdfDocument::kMaxReadingMilliseconds / 1000));
    }
    if (WIFSIGNALED(run.status)) {
        const int signal = WTERMSIG(run.status);
        // The soft limit sends SIGXCPU, the hard one SIGKILL.
        if (signal == SIGXCPU || signal == SIGKILL) {
            return PdfPageCount::refused(PdfDocument::kTooLarge,
                                         text::format("reading it took more than %d s of processor time",
                                                      PdfDocument::kMaxReadingCpuSeconds));
        }
        return PdfPageCount::refused(PdfDocument::kDamaged,
                                     std::string("the PDF reader stopped at ") + strsignal(signal));
    }
    // Means something only for a process that exited by itself, hence after the signal check.
    const int status = WEXITSTATUS(run.status);
    if (status == kPdfPagesOutOfMemory) {
        return PdfPageCount::refused(
            PdfDocument::kTooLarge,
            text::format("reading it took more than %llu MB",
                         static_cast<unsigned long long>(PdfDocument::kMaxReadingMemory >> 20)));
    }
    if (status != 0) {
        return PdfPageCount::refused(PdfDocument::kUnreadable,
                                     "the PDF reader failed with status " + std::to_string(status));
    }
    return readAnswer(run.output);
}

}  // namespace parlivo
