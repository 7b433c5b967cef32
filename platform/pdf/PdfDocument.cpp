#include "platform/pdf/PdfDocument.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include "platform/core/BusyRegistry.h"
#include "platform/core/Descriptor.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/HelperProcess.h"
#include "platform/core/Text.h"
#include "platform/pdf/PdfReaderRun.h"

namespace parlivo {
namespace {

const BusyCounter& pageCounts() {
    static const BusyCounter counter("PdfDocument page counts");
    return counter;
}

// The pages, or none with the reason; the file is read by the reader, which is given it open.
PdfPageCount countPages(const std::string& path) {
    // Not blocking on a pipe put in the file's place.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        return PdfPageCount::refused(PdfDocument::kUnreadable,
                                     std::string("cannot open it: ") + std::strerror(errno));
    }
    struct stat status {};
    if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return PdfPageCount::refused(PdfDocument::kUnreadable, "not a file");
    }
    if (static_cast<std::uintmax_t>(status.st_size) > PdfDocument::kMaxBytes) {
        return PdfPageCount::refused(
            PdfDocument::kTooLarge,
            text::format("it is larger than %llu MB",
                         static_cast<unsigned long long>(PdfDocument::kMaxBytes >> 20)));
    }
    return pageCountOfRun(runHelper("parlivo_pdf_pages", file.get(),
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
    return std::shared_ptr<PdfDocument>(new PdfDocument(count.pages));
}

void PdfDocument::openInBackground(std::string path, Opened opened) {
    DispatchQueue::global()->async(
        [path = std::move(path), opened = std::move(opened), busy = pageCounts().hold()]() mutable {
            std::string refusal;
            auto document = open(path, &refusal);
            opened(std::move(document), std::move(refusal));
            // Let go of before the count drops, so whoever waits for the count finds it gone.
            opened = nullptr;
            busy.reset();
        });
}

}  // namespace parlivo
