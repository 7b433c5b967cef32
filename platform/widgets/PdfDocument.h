#pragma once

#include <cstddef>
#include <cstdint>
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
// (parlivo_pdf_pages, beside the running executable), which is stopped past kMaxReadingMemory
// bytes, kMaxReadingCpuSeconds of processor time or kMaxReadingMilliseconds: the file is then
// too large.
class PdfDocument {
  public:
    static constexpr std::uintmax_t kMaxBytes = 64u * 1024 * 1024;
    static constexpr std::size_t kHeaderWindow = 1024;
    static constexpr std::size_t kMaxPages = 10000;
    static constexpr std::size_t kMaxPageTreeDepth = 1000;
    // A guide of a few hundred kilobytes takes a few milliseconds and megabytes; 10,000 pages
    // in 64 MB half a second and 100 MB (0.8 s when the library must rebuild a lost table).
    // A sanitizer build runs a few times slower and cannot bound the address space, so its
    // times are four times as long.
    static constexpr std::uint64_t kMaxReadingMemory = std::uint64_t{384} << 20;
    static constexpr int kMaxReadingCpuSeconds = kSanitizedBuild ? 4 : 1;
    static constexpr int kMaxReadingMilliseconds = kMaxReadingCpuSeconds * 1500;

    // Why a file gives no document, as the viewer tells the user.
    static constexpr const char* kUnreadable = "无法读取文件";
    static constexpr const char* kTooLarge = "文件过大，无法打开";
    static constexpr const char* kNotAPdf = "文件不是PDF文档";
    static constexpr const char* kNeedsPassword = "文档有密码保护，无法打开";
    static constexpr const char* kDamaged = "文档已损坏，无法打开";
    static constexpr const char* kWithoutPages = "文档没有页面";

    // None for a file that cannot be shown; `refusal`, when given, then receives one of the
    // reasons above, and the log says why at info level.
    static std::shared_ptr<PdfDocument> open(const std::string& path, std::string* refusal = nullptr);

    std::size_t numberOfPages() const { return numberOfPages_; }

  private:
    explicit PdfDocument(std::size_t numberOfPages) : numberOfPages_(numberOfPages) {}

    const std::size_t numberOfPages_;
};

}  // namespace parlivo
