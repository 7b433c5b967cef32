/*
 * Builds a nested JSON value from XML as the parser reports events. The public calls lead to one
 * short-lived reader, whose stack points at the root and at each element still open, innermost
 * last: a start event adds a node and pushes it, character events gather text, and an end event
 * stores that text and pops. A failed parse gives no value, even if part of the tree was built.
 */
#include "foundation/MarkupDictParser.h"

#include <utility>

#include "platform/core/Text.h"

namespace parlivo {
namespace {

Data bytesOf(std::string_view string) {
    return Data(string.begin(), string.end());
}

bool isEmptyEntry(const Value& entry) {
    return entry.is_string() ? entry.get_ref<const std::string&>().empty() : entry.empty();
}

}  // namespace

std::optional<Value> MarkupDictParser::dictionaryForXMLData_error(const Data& data, XmlParseError* error) {
    return dictionaryForXMLData_options_error(data, 0, error);
}

std::optional<Value> MarkupDictParser::dictionaryForXMLString_error(std::string_view string,
                                                                    XmlParseError* error) {
    return dictionaryForXMLString_options_error(string, 0, error);
}

std::optional<Value> MarkupDictParser::dictionaryForXMLData_options_error(const Data& data, unsigned options,
                                                                          XmlParseError* error) {
    MarkupDictParser reader(error);
    return reader.objectWithData_options(data, options);
}

std::optional<Value> MarkupDictParser::dictionaryForXMLString_options_error(std::string_view string,
                                                                            unsigned options,
                                                                            XmlParseError* error) {
    return dictionaryForXMLData_options_error(bytesOf(string), options, error);
}

MarkupDictParser::MarkupDictParser(XmlParseError* error) : errorPointer_(error) {}

std::optional<Value> MarkupDictParser::objectWithData_options(const Data& data, unsigned options) {
    root_ = Value::object();
    dictionaryStack_.assign(1, &root_);
    textInProgress_.clear();

    XmlEventParser parser(data);
    parser.setShouldProcessNamespaces((options & kOptionProcessNamespaces) != 0);
    parser.setShouldReportNamespacePrefixes((options & kOptionReportNamespacePrefixes) != 0);
    parser.setShouldResolveExternalEntities((options & kOptionResolveExternalEntities) != 0);
    parser.setDelegate(this);
    const bool success = parser.parse();

    // The stack points into root_, so it is emptied before root_ is moved out.
    dictionaryStack_.clear();
    textInProgress_.clear();
    Value result = std::exchange(root_, Value());
    if (!success) {
        return std::nullopt;
    }
    return result;
}

void MarkupDictParser::parser_didStartElement_namespaceURI_qualifiedName_attributes(
    XmlEventParser&, const std::string& elementName, const std::string&, const std::string&,
    const XmlAttributes& attributes) {
    Value& parent = *dictionaryStack_.back();
    Value node = Value::object();
    for (const auto& [name, value] : attributes) {
        node[name] = value;
    }

    Value* added = nullptr;
    // A first child of a name is stored as a plain object, so a lone element is not an array; a
    // second turns the entry into an array of two, and a third is appended. An attribute of the
    // parent with the child's name is already an entry too, so its string becomes the array's
    // first item.
    const auto existing = parent.find(elementName);
    if (existing == parent.end()) {
        added = &(parent[elementName] = std::move(node));
    } else {
        if (!existing->is_array()) {
            Value first = std::move(*existing);
            *existing = Value::array();
            existing->push_back(std::move(first));
        }
        existing->push_back(std::move(node));
        added = &existing->back();
    }
    // The pointer stays good while the element is open: new siblings, which could move the array's
    // items, are added after it has been popped.
    dictionaryStack_.push_back(added);
}

void MarkupDictParser::parser_foundCharacters(XmlEventParser&, const std::string& characters) {
    // The parser may report one run of text in several pieces, so they are joined.
    textInProgress_ += characters;
}

void MarkupDictParser::parser_didEndElement_namespaceURI_qualifiedName(XmlEventParser&, const std::string&,
                                                                       const std::string&,
                                                                       const std::string&) {
    Value& node = *dictionaryStack_.back();
    // With no characters gathered, no "text" is added; whitespace alone trims to an empty string,
    // stored when the node has no fuller "text". For "Hi" ahead of a child holding "x", the
    // child's end stores "Hix".
    if (!textInProgress_.empty()) {
        // The text gathered since the last end of any element becomes this node's "text",
        // except that an empty one leaves a non-empty "text" attribute in place.
        std::string elementText = text::trimmed(textInProgress_);
        textInProgress_.clear();
        const auto current = node.find("text");
        if (!elementText.empty() || current == node.end() || isEmptyEntry(*current)) {
            node["text"] = std::move(elementText);
        }
    }
    dictionaryStack_.pop_back();
}

void MarkupDictParser::parser_parseErrorOccurred(XmlEventParser&, const XmlParseError& error) {
    if (errorPointer_ != nullptr) {
        *errorPointer_ = error;
    }
}

}  // namespace parlivo
