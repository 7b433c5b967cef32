#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Data.h"

struct _xmlDoc;
struct _xmlNode;

namespace parlivo {

// A node of an XmlDocument: an element, a text, a CDATA section or a comment. It keeps its
// document alive. Names are qualified as written ("p:item").
class XmlNode {
  public:
    bool isElement() const;
    bool isText() const;  // a text or a CDATA section
    // An element's name; libxml2's name for other nodes ("text" for a text, "comment").
    std::string name() const;

    std::optional<std::string> attribute(std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> attributes() const;  // in document order

    std::vector<XmlNode> childNodes() const;  // every kind, in order
    std::vector<XmlNode> children() const;    // child elements
    std::vector<XmlNode> children(std::string_view name) const;
    std::optional<XmlNode> firstChild(std::string_view name) const;

    // The text of every descendant text, joined (an element's string value).
    std::string textContent() const;
    // Only the texts directly inside this node.
    std::string immediateText() const;
    // The node written out as XML, markup and escapes included.
    std::string xmlString() const;

  private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<_xmlDoc> document, _xmlNode* node)
        : document_(std::move(document)), node_(node) {}

    std::shared_ptr<_xmlDoc> document_;
    _xmlNode* node_;
};

// A whole parsed XML document. Parsed with the event parser's safety (no network, no DTD, no
// expansion of declared entities); a document that is not well-formed, truncated or empty
// gives none, never part of a tree.
class XmlDocument {
  public:
    static std::optional<XmlDocument> fromData(const Data& bytes);
    static std::optional<XmlDocument> fromText(std::string_view text);
    // None also when the file is missing or cannot be read.
    static std::optional<XmlDocument> fromFile(const std::string& path);

    XmlNode rootElement() const;

  private:
    explicit XmlDocument(std::shared_ptr<_xmlDoc> document) : document_(std::move(document)) {}

    std::shared_ptr<_xmlDoc> document_;
};

}  // namespace parlivo
