/*
 * Counts a PDF's pages by handing the opened file to a helper process and turning the way that
 * process ended into a page count or a refusal. PdfDocument::open calls countPages, which checks
 * the file, runs the helper and gives the run to outcome; only an exit with status 0 goes on to
 * readAnswer for parsing. The result travels as a PdfPageCount, in which zero pages means refused.
 * The caller gets the fixed refusal text, while the detail goes to the log.
 */
#include "platform/widgets/PdfDocument.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/core/Descriptor.h"
#include "platform/core/HelperProcess.h"
#include "platform/core/Text.h"
#include "platform/widgets/PdfPageCount.h"

namespace parlivo {
namespace {

constexpr const char* kReader = "parlivo_pdf_pages";

PdfPageCount refused(const char* refusal, std::string why) {
    return {0, refusal, std::move(why)};
}

// The reader's line: the pages, the refusal and why, separated by tabs.
PdfPageCount readAnswer(std::string_view line) {
    const auto unreadable = refused(PdfDocument::kUnreadable, "the PDF reader's answer is unreadable");
    const auto first = line.find('\t');
    const auto second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    // The closing newline shows that the line arrived whole; an answer cut short is refused rather
    // than half read.
    if (second == std::string_view::npos || line.empty() || line.back() != '\n') {
        return unreadable;
    }
    std::size_t pages = 0;
    const auto [end, failed] = std::from_chars(line.data(), line.data() + first, pages);
    // from_chars stops at the first character that is no digit, so the end must be the tab itself:
    // "12x" is refused, as are an empty field and a number too big for size_t.
    if (failed != std::errc() || end != line.data() + first) {
        return unreadable;
    }
    if (pages > 0) {
        return {pages, nullptr, {}};
    }
    const auto refusal = line.substr(first + 1, second - first - 1);
    for (const char* known :
         {PdfDocument::kUnreadable, PdfDocument::kTooLarge, PdfDocument::kNotAPdf,
          PdfDocument::kNeedsPassword, PdfDocument::kDamaged, PdfDocument::kWithoutPages}) {
        // The matching constant is passed on, not the text from the line, which is a view without
        // a terminating null. A refusal not in the list makes the whole answer unreadable.
        if (refusal == known) {
            // Takes what follows the second tab, less the newline: with that tab at 5 in a line of
            // 12 characters, 12 - 5 - 2 = 5 characters, from 6 to 10.
            return refused(known, std::string(line.substr(second + 1, line.size() - second - 2)));
        }
    }
    return unreadable;
}

// What the reader's run gave. Stopped at a limit, the file needs more than a guide does.
PdfPageCount outcome(const HelperRun& run) {
    if (run.startError != 0) {
        return refused(PdfDocument::kUnreadable,
                       std::string("cannot start ") + kReader + ": " + std::strerror(run.startError));
    }
    // Tested before the signal, since a reader killed for running too long could otherwise be
    // reported as having used up its processor time.
    if (run.timedOut) {
        return refused(PdfDocument::kTooLarge, text::format("reading it took more than %g s",
                                                            PdfDocument::kMaxReadingMilliseconds / 1000.0));
    }
    if (WIFSIGNALED(run.status)) {
        const int signal = WTERMSIG(run.status);
        // The soft limit sends SIGXCPU, the hard one SIGKILL.
        if (signal == SIGXCPU || signal == SIGKILL) {
            return refused(PdfDocument::kTooLarge,
                           text::format("reading it took more than %d s of processor time",
                                        PdfDocument::kMaxReadingCpuSeconds));
        }
        // Other signals, such as a segmentation fault, are put down to the file's content.
        return refused(PdfDocument::kDamaged, std::string("the PDF reader stopped at ") + strsignal(signal));
    }
    // WEXITSTATUS has a meaning only for a process that exited by itself, which the signal test
    // above has settled.
    const int status = WEXITSTATUS(run.status);
    if (status == kPdfPagesOutOfMemory) {
        return refused(PdfDocument::kTooLarge,
                       text::format("reading it took more than %llu MB",
                                    static_cast<unsigned long long>(PdfDocument::kMaxReadingMemory >> 20)));
    }
    if (status != 0) {
        return refused(PdfDocument::kUnreadable,
                       "the PDF reader failed with status " + std::to_string(status));
    }
    return readAnswer(run.output);
}

// The pages, or none with the reason; the file is read by the reader, which is given it open.
PdfPageCount countPages(const std::string& path) {
    // Not blocking on a pipe put in the file's place.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        return refused(PdfDocument::kUnreadable, std::string("cannot open it: ") + std::strerror(errno));
    }
    struct stat status {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file the
    // reader gets even if the path is replaced meanwhile. A pipe opened above is turned away here.
    if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return refused(PdfDocument::kUnreadable, "not a file");
    }
    // A file of exactly 64 MB still passes.
    if (static_cast<std::uintmax_t>(status.st_size) > PdfDocument::kMaxBytes) {
        return refused(PdfDocument::kTooLarge,
                       text::format("it is larger than %llu MB",
                                    static_cast<unsigned long long>(PdfDocument::kMaxBytes >> 20)));
    }
    return outcome(runHelper(kReader, PARLIVO_PDF_PAGES_BUILT_AT, file.get(),
                             std::chrono::milliseconds(PdfDocument::kMaxReadingMilliseconds)));
}

}  // namespace

std::shared_ptr<PdfDocument> PdfDocument::open(const std::string& path, std::string* refusal) {
    auto count = countPages(path);
    if (count.pages == 0) {
        // The detail; whoever opened the document warns with the refusal.
        spdlog::info("PDF not opened: {}", count.why);
        if (refusal) {
            *refusal = count.refusal;
        }
        return nullptr;
    }
    // make_shared cannot reach the private constructor.
    return std::shared_ptr<PdfDocument>(new PdfDocument(count.pages));
}

}  // namespace parlivo
