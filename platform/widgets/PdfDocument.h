#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace parlivo {

// A PDF file opened without a password, for the PDF viewer. Only what the viewer needs is
// read: the page count, from the file's page objects. Nothing is drawn.
//
// The file comes from outside, so it is checked before it is trusted: at most kMaxBytes are
// read; it must start with the "%PDF-" header, end with a "startxref" whose offset lies in the
// file and the "%%EOF" marker (a truncated file has neither), carry no "/Encrypt" dictionary,
// and hold at least one page object. Anything else gives no document.
class PdfDocument {
  public:
    static constexpr std::uintmax_t kMaxBytes = 64u * 1024 * 1024;

    // None for a missing, unreadable, too large, malformed, truncated or encrypted file.
    static std::shared_ptr<PdfDocument> open(const std::string& path);
    // The same checks on bytes in memory.
    static std::shared_ptr<PdfDocument> fromBytes(std::string_view bytes);

    std::size_t numberOfPages() const { return numberOfPages_; }

  private:
    explicit PdfDocument(std::size_t numberOfPages) : numberOfPages_(numberOfPages) {}

    const std::size_t numberOfPages_;
};

}  // namespace parlivo
