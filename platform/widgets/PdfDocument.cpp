// qpdf's smart pointers as std::shared_ptr, without its transition warning.
#define POINTERHOLDER_TRANSITION 4

#include "platform/widgets/PdfDocument.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <set>
#include <system_error>
#include <vector>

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

// Whether `object` is met here for the first time. A direct object lies inside the one object
// that holds it, and is met once with it.
bool firstMeeting(std::set<QPDFObjGen>& met, QPDFObjectHandle& object) {
    return !object.isIndirect() || met.insert(object.getObjGen()).second;
}

// Whether the library may list the pages. Its list copies a page for every time a /Kids array
// names it, and a /Kids array may sit compressed in an object stream, so a few kilobytes can
// name one page a million times (minutes and gigabytes); it also descends the tree recursively,
// and a chain of 30,000 nodes overflows the stack. So the tree the library reads is walked here
// first, without recursion: each of its objects (a node, a /Kids array, a page) is met once, it
// nests at most kMaxPageTreeDepth levels and holds at most kMaxPages pages. A page is what the
// library takes for one: any kid without /Kids.
bool pageTreeIsBounded(QPDF& pdf) {
    // The library starts at the catalog's /Pages and climbs its /Parent links (a catalog may
    // name a page instead of the tree's root).
    auto root = pdf.getRoot().getKey("/Pages");
    std::set<QPDFObjGen> met;
    while (root.isDictionary() && root.hasKey("/Parent")) {
        if (!firstMeeting(met, root)) {
            return false;
        }
        root = root.getKey("/Parent");
    }
    met.clear();
    struct Level {
        QPDFObjectHandle kids;
        int size;
        int next;
    };
    std::vector<Level> path;
    const auto descend = [&met, &path](QPDFObjectHandle& node) {
        auto kids = node.getKey("/Kids");
        if (!firstMeeting(met, node) || !firstMeeting(met, kids) ||
            path.size() == PdfDocument::kMaxPageTreeDepth) {
            return false;
        }
        path.push_back({kids, kids.getArrayNItems(), 0});
        return true;
    };
    if (!descend(root)) {
        return false;
    }
    std::size_t pages = 0;
    while (!path.empty()) {
        auto& level = path.back();
        if (level.next == level.size) {
            path.pop_back();
            continue;
        }
        auto kid = level.kids.getArrayItem(level.next++);
        const bool sound =
            kid.hasKey("/Kids") ? descend(kid) : firstMeeting(met, kid) && ++pages <= PdfDocument::kMaxPages;
        if (!sound) {
            return false;
        }
    }
    return true;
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
        if (!pageTreeIsBounded(pdf)) {
            spdlog::info("PDF not opened: its page tree names an object twice, or is too large or too deep");
            refusal = PdfDocument::kDamaged;
            return 0;
        }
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
