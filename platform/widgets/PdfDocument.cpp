// qpdf's smart pointers as std::shared_ptr, without its transition warning.
#define POINTERHOLDER_TRANSITION 4

#include "platform/widgets/PdfDocument.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <system_error>

#include <spdlog/spdlog.h>

namespace parlivo {
namespace {

// None, with the reason, when the file is missing, unreadable or larger than the limit.
std::optional<std::string> readPdfFile(const std::string& path, const char*& refusal) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) {
        refusal = PdfDocument::kUnreadable;
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, failed);
    if (failed || size > PdfDocument::kMaxBytes) {
        refusal = failed ? PdfDocument::kUnreadable : PdfDocument::kTooLarge;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked while reading, so a file growing meanwhile is cut off too.
        if (bytes.size() > PdfDocument::kMaxBytes) {
            refusal = PdfDocument::kTooLarge;
            return std::nullopt;
        }
    }
    if (!in.eof() || in.bad()) {
        refusal = PdfDocument::kUnreadable;
        return std::nullopt;
    }
    return bytes;
}

// The number of pages as the library reads them, or 0 with the reason. The library repairs
// what it can (a lost cross-reference table, wrong offsets) and throws for the rest.
std::size_t countPdfPages(std::string_view bytes, const char*& refusal) {
    if (bytes.size() > PdfDocument::kMaxBytes) {
        refusal = PdfDocument::kTooLarge;
        return 0;
    }
    if (bytes.substr(0, PdfDocument::kHeaderWindow).find("%PDF-") == std::string_view::npos) {
        refusal = PdfDocument::kNotAPdf;
        return 0;
    }
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("PDF document", bytes.data(), bytes.size(), "");
        const auto pages = pdf.getAllPages().size();
        if (pages == 0) {
            refusal = PdfDocument::kWithoutPages;
        }
        return pages;
    } catch (const QPDFExc& error) {
        // The library's detail; whoever opened the document warns with the refusal.
        spdlog::info("PDF not opened: {}", error.what());
        refusal =
            error.getErrorCode() == qpdf_e_password ? PdfDocument::kNeedsPassword : PdfDocument::kDamaged;
    } catch (const std::exception& error) {
        spdlog::info("PDF not opened: {}", error.what());
        refusal = PdfDocument::kDamaged;
    }
    return 0;
}

}  // namespace

std::shared_ptr<PdfDocument> PdfDocument::open(const std::string& path, std::string* refusal) {
    const char* reason = nullptr;
    const auto bytes = readPdfFile(path, reason);
    if (!bytes) {
        if (refusal) {
            *refusal = reason;
        }
        return nullptr;
    }
    return fromBytes(*bytes, refusal);
}

std::shared_ptr<PdfDocument> PdfDocument::fromBytes(std::string_view bytes, std::string* refusal) {
    const char* reason = nullptr;
    const auto pages = countPdfPages(bytes, reason);
    if (pages == 0) {
        if (refusal) {
            *refusal = reason;
        }
        return nullptr;
    }
    return std::shared_ptr<PdfDocument>(new PdfDocument(pages));
}

}  // namespace parlivo
