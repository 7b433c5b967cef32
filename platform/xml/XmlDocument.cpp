/*
 * Parses XML into a libxml2 tree and reads that tree through small handles. Bytes and files both
 * end up in fromText, which takes the finished tree out of the parser context and puts it under a
 * shared pointer. A node handle pairs a raw node pointer with a copy of that shared pointer, so it
 * stays usable after the XmlDocument is gone. Names and texts are returned as copies, and nothing
 * here changes the tree.
 */
#include "platform/xml/XmlDocument.h"

#include <system_error>

#include <libxml/tree.h>
#include <spdlog/spdlog.h>

#include "platform/core/FileIo.h"
#include "platform/xml/SafeParserContext.h"

namespace parlivo {
namespace {

std::string textOf(const xmlChar* characters) {
    return characters == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(characters));
}

// Takes a string that libxml2 allocated for us.
std::string adopted(xmlChar* characters) {
    std::string result = textOf(characters);
    xmlFree(characters);
    return result;
}

// A default namespace has no prefix, so an item under xmlns="u" is "item", while one written
// p:item is "p:item".
std::string qualifiedName(const xmlNs* ns, const xmlChar* name) {
    return ns == nullptr || ns->prefix == nullptr ? textOf(name) : textOf(ns->prefix) + ":" + textOf(name);
}

bool isTextNode(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

}  // namespace

bool XmlNode::isElement() const {
    return node_->type == XML_ELEMENT_NODE;
}

bool XmlNode::isText() const {
    return isTextNode(node_);
}

std::string XmlNode::name() const {
    return isElement() ? qualifiedName(node_->ns, node_->name) : textOf(node_->name);
}

// Matches the prefix as written, not the namespace URI. An attribute that is present but empty
// gives an empty string, not none.
std::optional<std::string> XmlNode::attribute(std::string_view name) const {
    if (!isElement()) {
        return std::nullopt;
    }
    for (xmlAttr* property = node_->properties; property != nullptr; property = property->next) {
        if (qualifiedName(property->ns, property->name) == name) {
            // xmlAttr begins with the same fields as xmlNode, which is what makes the cast work.
            // The content is a fresh allocation, so it goes through adopted() to be freed.
            return adopted(xmlNodeGetContent(reinterpret_cast<xmlNode*>(property)));
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> XmlNode::attributes() const {
    std::vector<std::pair<std::string, std::string>> result;
    if (isElement()) {
        for (xmlAttr* property = node_->properties; property != nullptr; property = property->next) {
            result.emplace_back(qualifiedName(property->ns, property->name),
                                adopted(xmlNodeGetContent(reinterpret_cast<xmlNode*>(property))));
        }
    }
    return result;
}

std::vector<XmlNode> XmlNode::childNodes() const {
    std::vector<XmlNode> result;
    for (xmlNode* child = node_->children; child != nullptr; child = child->next) {
        result.push_back(XmlNode(document_, child));
    }
    return result;
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> result;
    for (xmlNode* child = xmlFirstElementChild(node_); child != nullptr;
         child = xmlNextElementSibling(child)) {
        result.push_back(XmlNode(document_, child));
    }
    return result;
}

std::vector<XmlNode> XmlNode::children(std::string_view name) const {
    std::vector<XmlNode> result;
    // The temporary vector lives until the loop ends, so matching handles can be moved out of it.
    for (XmlNode& child : children()) {
        if (child.name() == name) {
            result.push_back(std::move(child));
        }
    }
    return result;
}

std::optional<XmlNode> XmlNode::firstChild(std::string_view name) const {
    for (xmlNode* child = xmlFirstElementChild(node_); child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (qualifiedName(child->ns, child->name) == name) {
            return XmlNode(document_, child);
        }
    }
    return std::nullopt;
}

std::string XmlNode::textContent() const {
    return adopted(xmlNodeGetContent(node_));
}

// For <a>x<b>y</b>z</a> this gives "xz", where textContent() gives "xyz".
std::string XmlNode::immediateText() const {
    if (isTextNode(node_)) {
        return textOf(node_->content);
    }
    std::string result;
    for (xmlNode* child = node_->children; child != nullptr; child = child->next) {
        if (isTextNode(child)) {
            result += textOf(child->content);
        }
    }
    return result;
}

std::string XmlNode::xmlString() const {
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), xmlBufferFree);
    if (!buffer || xmlNodeDump(buffer.get(), document_.get(), node_, 0, 0) < 0) {
        return {};
    }
    // The buffer still owns this string, so it is copied with textOf(); adopted() would free it a
    // second time.
    return textOf(xmlBufferContent(buffer.get()));
}

std::optional<XmlDocument> XmlDocument::fromData(const Data& bytes) {
    return fromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<XmlDocument> XmlDocument::fromText(std::string_view text) {
    const xml::ParserContext context = xml::makeSafeParserContext(text, xml::treeBuildingHandler(), nullptr);
    if (!context) {
        return std::nullopt;
    }
    if (!xml::parseDocument(context.get()) || context->myDoc == nullptr ||
        xmlDocGetRootElement(context->myDoc) == nullptr) {
        return std::nullopt;  // the context frees what was built
    }
    // Clearing myDoc hands the tree over: if the pointer stayed in the context, the tree would be
    // freed twice.
    std::shared_ptr<xmlDoc> document(std::exchange(context->myDoc, nullptr), xmlFreeDoc);
    return XmlDocument(std::move(document));
}

// A read that throws is logged; a missing result from readFile or text that does not parse gives
// none without a log line here.
std::optional<XmlDocument> XmlDocument::fromFile(const std::string& path) {
    try {
        const std::optional<std::string> contents = fileio::readFile(path);
        return contents ? fromText(*contents) : std::nullopt;
    } catch (const std::system_error& error) {
        spdlog::warn("XML file not read: {}", error.what());
        return std::nullopt;
    }
}

// The root is not null, because fromText refuses a document without one.
XmlNode XmlDocument::rootElement() const {
    return XmlNode(document_, xmlDocGetRootElement(document_.get()));
}

}  // namespace parlivo
