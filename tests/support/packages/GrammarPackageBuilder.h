#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Writes grammar packages as the content server delivers them, unpacked into the grammar
// folder or as a zip whose entries sit at the folder's top: the topic index
// "jh/grammars/index.xml" and HTML pages below "jh/" (topics) and "jh<b>_V2/" (grade books).
//
//     GrammarPackageBuilder grammar;
//     grammar.topic("时态", "grammars/tense.html", {{"一般现在时", "grammars/present.html"}});
//     grammar.modulePage(3, 3);
//     grammar.write();
//
// Each page written holds pageHtml(its path below the folder), so tests can tell pages apart.
namespace parlivo::testing {

class GrammarPackageBuilder {
  public:
    struct Node {
        std::string label;
        std::string path;  // below "jh/"
    };

    // A topic node with its own page and its sub-topics, in index order. The pages of the
    // topic and its children are written, except a path with ".." in it (tests place such
    // files themselves).
    GrammarPackageBuilder& topic(std::string label, std::string path, std::vector<Node> children);
    // Replaces the index by these bytes, or leaves it out.
    GrammarPackageBuilder& indexXml(std::string raw);
    GrammarPackageBuilder& withoutIndex();
    // The page of module `module` of grade book `book` (1 to 6).
    GrammarPackageBuilder& modulePage(int book, int module);
    // Every module page of the six grade books.
    GrammarPackageBuilder& allModulePages();

    // "jh<book>_V2/MODULE <module>.html"
    static std::string modulePagePath(int book, int module);
    // The contents written for the page at `relativePath` below the folder.
    static std::string pageHtml(const std::string& relativePath);
    // The index as written for the topics.
    std::string index() const;

    // Writes the package under the grammar folder; answers the folder.
    std::string write() const;
    void writeTo(const std::string& folder) const;
    void writeZip(const std::string& zipPath) const;

  private:
    struct Topic {
        Node node;
        std::vector<Node> children;
    };
    std::vector<Topic> topics_;
    std::optional<std::string> rawIndex_;
    bool withoutIndex_ = false;
    std::vector<std::string> pages_;
};

}  // namespace parlivo::testing
