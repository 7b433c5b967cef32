#include "foundation/text/MarkupDictParser.h"

#include <algorithm>
#include <utility>

#include "platform/core/Text.h"

namespace parlivo {
namespace {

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
    MarkupDictParser reader(error);
    XmlEventParser parser{std::string(string)};
    return reader.parse(parser, options);
}

std::optional<Value> MarkupDictParser::dictionaryForXMLString_keepingRootChildrenNamed(
    std::string_view string, std::string_view childName) {
    MarkupDictParser reader(nullptr);
    reader.keptRootChild_ = std::string(childName);
    XmlEventParser parser{std::string(string)};
    return reader.parse(parser, 0);
}

bool MarkupDictParser::readsTheSameWithNamespaces(const Value& dictionary) {
    if (dictionary.is_array()) {
        return std::all_of(dictionary.begin(), dictionary.end(),
                           [](const Value& item) { return readsTheSameWithNamespaces(item); });
    }
    if (!dictionary.is_object()) {
        return true;
    }
    // Only names are looked at: the texts below them say nothing of namespaces.
    for (auto entry = dictionary.begin(); entry != dictionary.end(); ++entry) {
        const std::string& name = entry.key();
        if (name == "xmlns" || name.find(':') != std::string::npos ||
            (entry->is_structured() && !readsTheSameWithNamespaces(*entry))) {
            return false;
        }
    }
    return true;
}

MarkupDictParser::MarkupDictParser(XmlParseError* error) : errorPointer_(error) {}

std::optional<Value> MarkupDictParser::objectWithData_options(const Data& data, unsigned options) {
    XmlEventParser parser(data);
    return parse(parser, options);
}

std::optional<Value> MarkupDictParser::parse(XmlEventParser& parser, unsigned options) {
    root_ = Value::object();
    dictionaryStack_.assign(1, &root_);
    skippedDepth_ = 0;
    textInProgress_.clear();

    parser.setShouldProcessNamespaces((options & kOptionProcessNamespaces) != 0);
    parser.setShouldReportNamespacePrefixes((options & kOptionReportNamespacePrefixes) != 0);
    parser.setShouldResolveExternalEntities((options & kOptionResolveExternalEntities) != 0);
    parser.setDelegate(this);
    const bool success = parser.parse();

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
    // The stack holds the root dictionary and the document element's node when a child of the
    // document element starts.
    if (skippedDepth_ > 0 ||
        (keptRootChild_ && dictionaryStack_.size() == 2 && elementName != *keptRootChild_)) {
        ++skippedDepth_;
        return;
    }
    Value& parent = *dictionaryStack_.back();
    Value node = Value::object();
    for (const auto& [name, value] : attributes) {
        node[name] = value;
    }

    Value* added = nullptr;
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
    dictionaryStack_.push_back(added);
}

void MarkupDictParser::parser_foundCharacters(XmlEventParser&, const std::string& characters) {
    textInProgress_ += characters;
}

void MarkupDictParser::parser_didEndElement_namespaceURI_qualifiedName(XmlEventParser&, const std::string&,
                                                                       const std::string&,
                                                                       const std::string&) {
    if (skippedDepth_ > 0) {
        // A skipped element still takes the text gathered before its end, as a built one would.
        --skippedDepth_;
        textInProgress_.clear();
        return;
    }
    Value& node = *dictionaryStack_.back();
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
