// qpdf's smart pointers as std::shared_ptr, without its transition warning.
#define POINTERHOLDER_TRANSITION 4

#include "platform/pdf/PdfPageCount.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPlainLeaf.h"

namespace parlivo {
namespace {

// Whether `object` is met here for the first time. A direct object lies inside the one object
// that holds it, and is met once with it.
bool firstMeeting(std::set<QPDFObjGen>& met, QPDFObjectHandle& object) {
    return !object.isIndirect() || met.insert(object.getObjGen()).second;
}

// Why a page tree is refused: damaged, or past the page cap, which a whole file may be.
struct TreeFault {
    const char* refusal;
    const char* why;
};
constexpr TreeFault kNamedTwice{PdfDocument::kDamaged, "its page tree names an object twice"};
constexpr TreeFault kTooDeep{PdfDocument::kDamaged, "its page tree is more than 1,000 levels deep"};
constexpr TreeFault kTooManyPages{PdfDocument::kTooLarge, "it has more than 10,000 pages"};

// The pages a /Kids array names by reference to a plain dictionary, written at an offset of the
// file or in an object stream, told apart by a glance at its bytes (PdfPlainLeaf.h) without the
// library reading it; the library reads the rest.
class PlainLeaves {
  public:
    PlainLeaves(QPDF& pdf, std::string_view bytes) : pdf_(pdf), file_(bytes.substr(pdfHeaderOffset(bytes))) {}

    bool isPlainLeaf(const QPDFObjectHandle& kid) {
        if (!kid.isIndirect() || tableReplaced()) {
            return false;
        }
        const auto found = table_->find(kid.getObjGen());
        if (found == table_->end()) {
            return false;
        }
        const auto& entry = found->second;
        if (entry.getType() == 1) {
            return entry.getOffset() >= 0 &&
                   isPlainPdfLeaf(file_, static_cast<std::uint64_t>(entry.getOffset()), kid.getObjectID(),
                                  kid.getGeneration());
        }
        if (entry.getType() != 2 || entry.getObjStreamNumber() == kid.getObjectID()) {
            return false;
        }
        // Decoding the stream may have the library rebuild its table.
        const auto& stream = objectStream(entry.getObjStreamNumber());
        if (tableReplaced()) {
            return false;
        }
        const auto start = pdfObjectStart(stream.starts, kid.getObjectID());
        return start && isPlainPdfLeafInStream(stream.text(), *start);
    }

  private:
    // Whether the library may have replaced its table since it was taken here: finding an object
    // elsewhere than the table says, it rebuilds the table from the file, and warns. From its
    // first warning on it reads every kid itself, as it reads any the glance is not sure of.
    bool tableReplaced() {
        if (!table_) {
            table_ = pdf_.getXRefTable();
            warnings_ = pdf_.numWarnings();
        }
        return pdf_.numWarnings() != warnings_;
    }

    // An object stream decoded once for all the pages in it: its objects' text, and where each
    // begins. None begins anywhere in a stream the library must read itself.
    struct ObjectStream {
        std::shared_ptr<Buffer> decoded;
        std::vector<PdfObjectStart> starts;

        std::string_view text() const {
            return decoded ? std::string_view(reinterpret_cast<const char*>(decoded->getBuffer()),
                                              decoded->getSize())
                           : std::string_view();
        }
    };

    const ObjectStream& objectStream(int number) {
        auto [stream, added] = streams_.try_emplace(number);
        if (added) {
            stream->second = decoded(number);
        }
        return stream->second;
    }

    ObjectStream decoded(int number) {
        try {
            auto stream = pdf_.getObjectByID(number, 0);
            if (!stream.isStream()) {
                return {};
            }
            auto dictionary = stream.getDict();
            auto count = dictionary.getKey("/N");
            auto first = dictionary.getKey("/First");
            if (!count.isInteger() || !first.isInteger() || count.getIntValue() < 0 ||
                first.getIntValue() < 0) {
                return {};
            }
            ObjectStream decoded{stream.getStreamData(qpdf_dl_generalized), {}};
            if (static_cast<std::uint64_t>(first.getIntValue()) < decoded.text().size()) {
                decoded.starts =
                    pdfObjectStreamOffsets(decoded.text(), static_cast<std::size_t>(count.getIntValue()),
                                           static_cast<std::size_t>(first.getIntValue()));
            }
            return decoded;
        } catch (const std::exception&) {
            // What the library makes of it when it reads a page there.
            return {};
        }
    }

    QPDF& pdf_;
    std::string_view file_;
    std::optional<std::map<QPDFObjGen, QPDFXRefEntry>> table_;
    std::size_t warnings_ = 0;
    std::map<int, ObjectStream> streams_;
};

// The pages the tree holds, counted here and not by the library's list of pages: that list
// copies a page for every time a /Kids array names it, and a /Kids array may sit compressed in
// an object stream, so a few kilobytes can name one page a million times (minutes and
// gigabytes); it also descends the tree recursively, and a chain of 30,000 nodes overflows the
// stack. The walk here has no recursion, meets each of the tree's objects (a node, a /Kids
// array, a page) once, nests at most kMaxPageTreeDepth levels and counts at most kMaxPages
// pages; anything else is why the file is refused. A page is what the library takes for one:
// any kid without /Kids.
struct TreeWalk {
    std::size_t pages = 0;
    const TreeFault* fault = nullptr;
};

TreeWalk walkPageTree(QPDF& pdf, std::string_view bytes) {
    // The library starts at the catalog's /Pages and climbs its /Parent links (a catalog may
    // name a page instead of the tree's root).
    auto root = pdf.getRoot().getKey("/Pages");
    std::set<QPDFObjGen> met;
    while (root.isDictionary() && root.hasKey("/Parent")) {
        if (!firstMeeting(met, root)) {
            return {0, &kNamedTwice};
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
    const auto descend = [&met, &path](QPDFObjectHandle& node) -> const TreeFault* {
        auto kids = node.getKey("/Kids");
        if (!firstMeeting(met, node) || !firstMeeting(met, kids)) {
            return &kNamedTwice;
        }
        if (path.size() == PdfDocument::kMaxPageTreeDepth) {
            return &kTooDeep;
        }
        path.push_back({kids, kids.getArrayNItems(), 0});
        return nullptr;
    };
    if (const auto* fault = descend(root)) {
        return {0, fault};
    }
    PlainLeaves plain(pdf, bytes);
    std::size_t pages = 0;
    while (!path.empty()) {
        auto& level = path.back();
        if (level.next == level.size) {
            path.pop_back();
            continue;
        }
        auto kid = level.kids.getArrayItem(level.next++);
        if (!plain.isPlainLeaf(kid) && kid.hasKey("/Kids")) {
            if (const auto* fault = descend(kid)) {
                return {0, fault};
            }
        } else if (!firstMeeting(met, kid)) {
            return {0, &kNamedTwice};
        } else if (++pages > PdfDocument::kMaxPages) {
            return {0, &kTooManyPages};
        }
    }
    return {pages, nullptr};
}

}  // namespace

// The library repairs what it can (a lost cross-reference table, wrong offsets) and throws for
// the rest.
PdfPageCount countPdfPages(std::string_view bytes, PdfReading reading) {
    static_assert(PdfDocument::kMaxBytes == 512u << 20 && PdfDocument::kMaxPageTreeDepth == 1000 &&
                      PdfDocument::kMaxPages == 10000,
                  "the reasons name the limits");
    if (bytes.size() > PdfDocument::kMaxBytes) {
        return PdfPageCount::refused(PdfDocument::kTooLarge, "it is larger than 512 MB");
    }
    if (bytes.substr(0, PdfDocument::kHeaderWindow).find("%PDF-") == std::string_view::npos) {
        return PdfPageCount::refused(PdfDocument::kNotAPdf, "no PDF header");
    }
    try {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processMemoryFile("PDF document", bytes.data(), bytes.size(), "");
        const auto walk = walkPageTree(*pdf, bytes);
        if (reading == PdfReading::KeptUntilExit) {
            static_cast<void>(pdf.release());
        }
        if (walk.fault) {
            return PdfPageCount::refused(walk.fault->refusal, walk.fault->why);
        }
        return walk.pages == 0
                   ? PdfPageCount::refused(PdfDocument::kWithoutPages, "its page tree holds no page")
                   : PdfPageCount{walk.pages, nullptr, {}};
    } catch (const QPDFExc& error) {
        return PdfPageCount::refused(
            error.getErrorCode() == qpdf_e_password ? PdfDocument::kNeedsPassword : PdfDocument::kDamaged,
            error.what());
    } catch (const std::exception& error) {
        return PdfPageCount::refused(PdfDocument::kDamaged, error.what());
    }
}

}  // namespace parlivo
