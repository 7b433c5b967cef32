/*
 * Collects topics, page paths and index choices through chained calls and touches the disk only
 * when one of the write calls runs. Folder and zip output both go through writeTo, so they hold
 * the same files. A page's contents depend only on its path, so adding the same page twice leaves
 * the same bytes.
 */
#include "tests/support/packages/GrammarPackageBuilder.h"

#include <filesystem>

#include "fixtures/PackageFiles.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/Text.h"

namespace parlivo::testing {
namespace {

// The grade books' module counts, in book order.
constexpr int kModuleCounts[] = {10, 12, 12, 10, 12, 8};

// The leading space lets the result follow "<node" directly in index().
std::string nodeAttributes(const GrammarPackageBuilder::Node& node) {
    return text::format(" label=\"%s\" path=\"%s\"", xmlEscaped(node.label).c_str(),
                        xmlEscaped(node.path).c_str());
}

}  // namespace

GrammarPackageBuilder& GrammarPackageBuilder::topic(std::string label, std::string path,
                                                    std::vector<Node> children) {
    topics_.push_back({{std::move(label), std::move(path)}, std::move(children)});
    return *this;
}

GrammarPackageBuilder& GrammarPackageBuilder::indexXml(std::string raw) {
    rawIndex_ = std::move(raw);
    return *this;
}

GrammarPackageBuilder& GrammarPackageBuilder::withoutIndex() {
    withoutIndex_ = true;
    return *this;
}

GrammarPackageBuilder& GrammarPackageBuilder::modulePage(int book, int module) {
    pages_.push_back(modulePagePath(book, module));
    return *this;
}

GrammarPackageBuilder& GrammarPackageBuilder::allModulePages() {
    for (int book = 1; book <= 6; ++book) {
        // Books count from 1 and the array from 0, so book 6 reads kModuleCounts[5] and gets 8
        // pages. The six books give 64 pages in all.
        for (int module = 1; module <= kModuleCounts[book - 1]; ++module) {
            modulePage(book, module);
        }
    }
    return *this;
}

std::string GrammarPackageBuilder::modulePagePath(int book, int module) {
    return text::format("jh%d_V2/MODULE %d.html", book, module);
}

std::string GrammarPackageBuilder::pageHtml(const std::string& relativePath) {
    return "<html><body><h1>" + xmlEscaped(relativePath) + "</h1></body></html>\n";
}

std::string GrammarPackageBuilder::index() const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<menus>\n";
    for (const auto& topic : topics_) {
        xml += "<node" + nodeAttributes(topic.node) + ">";
        for (const auto& child : topic.children) {
            xml += "<node" + nodeAttributes(child) + "/>";
        }
        xml += "</node>\n";
    }
    return xml + "</menus>\n";
}

std::string GrammarPackageBuilder::write() const {
    const auto folder = ConfigGlobal::cachePathGrammar();
    writeTo(folder);
    return folder;
}

// Files already in the folder are not cleared first, so pages of an earlier package stay beside
// the new ones.
void GrammarPackageBuilder::writeTo(const std::string& folder) const {
    const std::filesystem::path root(folder);
    std::filesystem::create_directories(root);
    const auto page = [&root](const std::string& relativePath) {
        // Any ".." skips the page, even inside a file name such as "a..b.html". The index still
        // lists the node.
        if (relativePath.find("..") == std::string::npos) {
            writePackageFile(root / relativePath, bytesOf(pageHtml(relativePath)));
        }
    };
    // Leaving the index out wins over a raw index, whatever the order of the calls. An empty raw
    // index still counts as set and gives an empty file.
    if (!withoutIndex_) {
        writePackageFile(root / "jh/grammars/index.xml", bytesOf(rawIndex_ ? *rawIndex_ : index()));
    }
    for (const auto& topic : topics_) {
        page("jh/" + topic.node.path);
        for (const auto& child : topic.children) {
            page("jh/" + child.path);
        }
    }
    for (const auto& path : pages_) {
        page(path);
    }
}

void GrammarPackageBuilder::writeZip(const std::string& zipPath) const {
    zipStagedFolder("", zipPath, [this](const std::string& staging) { writeTo(staging); });
}

}  // namespace parlivo::testing
