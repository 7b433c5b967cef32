#include "foundation/text/MarkupDictParser.h"

#include <algorithm>
#include <utility>

#include "platform/core/Text.h"
#include "platform/xml/PlainXmlReader.h"

namespace parlivo {
namespace {

// An open element's entries (MarkupDictParser::OpenElement).
using NodeEntries = std::vector<std::pair<std::string, Value>>;

bool isEmptyEntry(const Value& entry) {
    return entry.is_string() ? entry.get_ref<const std::string&>().empty() : entry.empty();
}

NodeEntries::iterator findEntry(NodeEntries& entries, std::string_view name) {
    return std::find_if(entries.begin(), entries.end(),
                        [name](const auto& entry) { return entry.first == name; });
}

// The entry under the name; a new null one at the end when there is none.
Value& entryNamed(NodeEntries& entries, std::string_view name) {
    const auto found = findEntry(entries, name);
    return found != entries.end() ? found->second : entries.emplace_back(std::string(name), Value()).second;
}

Value dictionaryOf(NodeEntries& entries) {
    Value dictionary = Value::object();
    auto& items = dictionary.get_ref<Value::object_t&>();
    items.reserve(entries.size());
    for (auto& [name, value] : entries) {
        // The names are already unique: the map's own insertion would look each one up again.
        items.Container::emplace_back(std::move(name), std::move(value));
    }
    entries.clear();
    return dictionary;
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
    return reader.parse(parser, string, options);
}

std::optional<Value> MarkupDictParser::dictionaryForXMLString_keepingRootChildrenNamed(
    std::string_view string, std::string_view childName) {
    MarkupDictParser reader(nullptr);
    reader.keptRootChild_ = std::string(childName);
    XmlEventParser parser{std::string(string)};
    return reader.parse(parser, string, 0);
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
    return parse(parser, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), options);
}

void MarkupDictParser::startDocument() {
    openCount_ = 0;
    skippedDepth_ = 0;
    textInProgress_.clear();
    openElement({});  // the root dictionary
}

std::optional<Value> MarkupDictParser::parse(XmlEventParser& parser, std::string_view text,
                                             unsigned options) {
    parser.setShouldProcessNamespaces((options & kOptionProcessNamespaces) != 0);
    parser.setShouldReportNamespacePrefixes((options & kOptionReportNamespacePrefixes) != 0);
    parser.setShouldResolveExternalEntities((options & kOptionResolveExternalEntities) != 0);
    parser.setDelegate(this);
    // Package files are plain XML, read at a fraction of libxml2's cost; anything else is read
    // again from the start by libxml2, which also reports what is wrong with it.
    startDocument();
    bool success = xml::readPlainXml(text, parser, *this);
    if (!success) {
        startDocument();
        success = parser.parse();
    }

    std::optional<Value> result;
    if (success) {
        result = dictionaryOf(dictionaryStack_.front().entries);
    }
    dictionaryStack_.clear();
    openCount_ = 0;
    textInProgress_.clear();
    return result;
}

MarkupDictParser::OpenElement& MarkupDictParser::openElement(std::string_view name) {
    if (openCount_ == dictionaryStack_.size()) {
        dictionaryStack_.emplace_back();
    }
    OpenElement& element = dictionaryStack_[openCount_++];
    element.name = name;
    element.entries.clear();
    return element;
}

void MarkupDictParser::startElement(std::string_view elementName,
                                    std::span<const XmlAttributeView> attributes) {
    // The stack holds the root dictionary and the document element's node when a child of the
    // document element starts.
    if (skippedDepth_ > 0 || (keptRootChild_ && openCount_ == 2 && elementName != *keptRootChild_)) {
        ++skippedDepth_;
        return;
    }
    NodeEntries& node = openElement(elementName).entries;
    for (const auto& [name, value] : attributes) {
        entryNamed(node, name) = value;
    }
}

void MarkupDictParser::endElement() {
    if (skippedDepth_ > 0) {
        // A skipped element still takes the text gathered before its end, as a built one would.
        --skippedDepth_;
        textInProgress_.clear();
        return;
    }
    OpenElement& element = dictionaryStack_[openCount_ - 1];
    if (!textInProgress_.empty()) {
        // The text gathered since the last end of any element becomes this node's "text",
        // except that an empty one leaves a non-empty "text" attribute in place.
        std::string elementText = text::trimmed(textInProgress_);
        textInProgress_.clear();
        const auto current = findEntry(element.entries, "text");
        if (current == element.entries.end()) {
            element.entries.emplace_back("text", std::move(elementText));
        } else if (!elementText.empty() || isEmptyEntry(current->second)) {
            current->second = std::move(elementText);
        }
    }
    Value node = dictionaryOf(element.entries);
    --openCount_;
    // A name seen before in the parent turns its entry into a list, in document order.
    NodeEntries& parent = dictionaryStack_[openCount_ - 1].entries;
    const auto existing = findEntry(parent, element.name);
    if (existing == parent.end()) {
        parent.emplace_back(std::move(element.name), std::move(node));
        return;
    }
    Value& entry = existing->second;
    if (!entry.is_array()) {
        Value first = std::move(entry);
        entry = Value::array();
        entry.push_back(std::move(first));
    }
    entry.push_back(std::move(node));
}

void MarkupDictParser::parser_didStartElement_namespaceURI_qualifiedName_attributes(
    XmlEventParser&, const std::string& elementName, const std::string&, const std::string&,
    const XmlAttributes& attributes) {
    std::vector<XmlAttributeView> views;
    views.reserve(attributes.size());
    for (const auto& [name, value] : attributes) {
        views.push_back({name, value});
    }
    startElement(elementName, views);
}

void MarkupDictParser::parser_foundCharacters(XmlEventParser&, const std::string& characters) {
    textInProgress_ += characters;
}

void MarkupDictParser::parser_didEndElement_namespaceURI_qualifiedName(XmlEventParser&, const std::string&,
                                                                       const std::string&,
                                                                       const std::string&) {
    endElement();
}

void MarkupDictParser::parser_didStartElement(XmlEventParser&, const XmlElementStart& element) {
    startElement(element.name.elementName, element.attributes);
}

void MarkupDictParser::parser_didEndElement(XmlEventParser&, const XmlElementName&) {
    endElement();
}

void MarkupDictParser::parser_foundCharacterRun(XmlEventParser&, std::string_view characters) {
    textInProgress_ += characters;
}

void MarkupDictParser::parser_parseErrorOccurred(XmlEventParser&, const XmlParseError& error) {
    if (errorPointer_ != nullptr) {
        *errorPointer_ = error;
    }
}

}  // namespace parlivo
