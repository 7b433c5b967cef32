#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/SanitizedBuild.h"

namespace parlivo {

// A PDF file opened without a password, for the PDF viewer. Only what the viewer needs is
// read: the number of pages. Nothing is drawn.
//
// The file is read by a PDF library, so what PDF writers produce opens: object and
// cross-reference streams, encryption whose user password is empty, bytes before the header
// or after the end marker, and the damage the library can repair. The file comes from
// outside: at most kMaxBytes are read, and the "%PDF-" header must lie within its first
// kHeaderWindow bytes. Its page tree may hold at most kMaxPages pages (more is too large), nest
// at most kMaxPageTreeDepth levels and name each of its objects once (any other is damaged).
// What the library does with a file is bounded too: a few kilobytes can make it take minutes
// and gigabytes before any of the above can be checked (an object stream that inflates a
// thousandfold, an array of millions of numbers). So it reads the file in a process of its own
// (parlivo_pdf_pages, beside the running executable), which maps the file and is stopped past
// kMaxReadingMemory bytes besides the mapping or kMaxReadingCpuSeconds of processor time: the
// file is then too large. A reader still running after kMaxReadingMilliseconds, which only a
// machine too busy to run it does, is stopped too: the file could not be opened now.
class PdfDocument {
  public:
    // A scanned guide is mostly pictures, which the count never reads: 10,000 pages in 512 MB
    // take 0.1 s of processor time, 3 s when the library must rebuild a lost table by reading
    // the whole file.
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{512} << 20;
    static constexpr std::size_t kHeaderWindow = 1024;
    static constexpr std::size_t kMaxPages = 10000;
    static constexpr std::size_t kMaxPageTreeDepth = 1000;
    // A guide of 10,000 pages takes the reader 9 MB and a fourteenth of a second of processor
    // time (0.4 s in 51 MB with its table lost, 3 s in 512 MB), so a processor several times
    // slower opens it too; the clock waits three times the processor time. A sanitizer build
    // cannot bound the address space, so there the processor time bounds the memory too: it
    // keeps the few seconds the bombs of the tests may cost it (the library runs at full speed
    // there).
    static constexpr std::uint64_t kMaxReadingMemory = std::uint64_t{384} << 20;
    static constexpr int kMaxReadingCpuSeconds = kSanitizedBuild ? 4 : 10;
    static constexpr int kMaxReadingMilliseconds = 30'000;

    // Why a file gives no document, as the viewer tells the user.
    static constexpr const char* kUnreadable = "无法读取文件";
    static constexpr const char* kTooLarge = "文件过大，无法打开";
    static constexpr const char* kNotAPdf = "文件不是PDF文档";
    static constexpr const char* kNeedsPassword = "文档有密码保护，无法打开";
    static constexpr const char* kDamaged = "文档已损坏，无法打开";
    static constexpr const char* kWithoutPages = "文档没有页面";
    // Not the file's fault: the PDF reader's process is missing or may not run, or the machine
    // was too busy to let it finish.
    static constexpr const char* kIncomplete = "应用不完整，请重新安装";
    static constexpr const char* kNotNow = "暂时无法打开文件，请稍后再试";

    // None for a file that cannot be shown; `refusal`, when given, then receives one of the
    // reasons above, and the log says why at info level.
    static std::shared_ptr<PdfDocument> open(const std::string& path, std::string* refusal = nullptr);
    // The same on a background queue, counted as busy until `opened` has run there with the
    // document or none and the refusal (empty with a document). The caller moves its screen
    // work to the main thread.
    using Opened = std::function<void(std::shared_ptr<PdfDocument>, std::string refusal)>;
    static void openInBackground(std::string path, Opened opened);

    std::size_t numberOfPages() const { return numberOfPages_; }

  private:
    explicit PdfDocument(std::size_t numberOfPages) : numberOfPages_(numberOfPages) {}

    const std::size_t numberOfPages_;
};

}  // namespace parlivo
