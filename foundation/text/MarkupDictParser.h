#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Value.h"
#include "platform/xml/XmlEventParser.h"

namespace parlivo {

// Turns an XML document into nested dictionaries in one call. The root dictionary has one
// entry, the document element's name to its node. A node holds the element's attributes, its
// children under their names (a list of nodes once a name repeats, in document order) and its
// text under "text".
//
// Text follows one buffer shared by the whole parse: an element's "text" is every character
// reported since the previous end of any element, trimmed, so in mixed content the text
// before a child joins the child's, and children separated by blanks leave their parent an
// empty "text". An attribute named "text" stays unless the element's own trimmed text is not
// empty. CDATA sections are dropped. An attribute sharing its name with a child element
// becomes the first item of the list that the children join.
//
// A document that is empty, malformed or cut off gives none (never part of a dictionary),
// and its error goes to the error out-parameter when there is one.
class MarkupDictParser : public XmlEventParserDelegate {
  public:
    // Option bits; 0 turns all three off.
    static constexpr unsigned kOptionProcessNamespaces = 1;  // element names become local names
    static constexpr unsigned kOptionReportNamespacePrefixes = 2;
    static constexpr unsigned kOptionResolveExternalEntities =
        4;  // accepted; nothing external is ever loaded

    static std::optional<Value> dictionaryForXMLData_error(const Data& data, XmlParseError* error);
    static std::optional<Value> dictionaryForXMLString_error(std::string_view string, XmlParseError* error);
    static std::optional<Value> dictionaryForXMLData_options_error(const Data& data, unsigned options,
                                                                   XmlParseError* error);
    static std::optional<Value> dictionaryForXMLString_options_error(std::string_view string,
                                                                     unsigned options, XmlParseError* error);

    // The dictionary with, of the document element's children, only those named `childName`
    // (whole, as in the full dictionary): the others are parsed but not built, so a document
    // that does not parse still gives none. For readers that want one part of large documents.
    static std::optional<Value> dictionaryForXMLString_keepingRootChildrenNamed(std::string_view string,
                                                                                std::string_view childName);

    // Whether a dictionary made without options is also the one namespace processing makes
    // of the same document: true when no name in it has a prefix and no namespace is
    // declared, since element names and declarations are all that the option changes.
    static bool readsTheSameWithNamespaces(const Value& dictionary);

    // initWithError: `error` may be null.
    explicit MarkupDictParser(XmlParseError* error);
    MarkupDictParser(const MarkupDictParser&) = delete;
    MarkupDictParser& operator=(const MarkupDictParser&) = delete;

    // One parse; an instance serves one call.
    std::optional<Value> objectWithData_options(const Data& data, unsigned options);

    void parser_didStartElement_namespaceURI_qualifiedName_attributes(
        XmlEventParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName, const XmlAttributes& attributes) override;
    void parser_foundCharacters(XmlEventParser& parser, const std::string& characters) override;
    void parser_didEndElement_namespaceURI_qualifiedName(XmlEventParser& parser,
                                                         const std::string& elementName,
                                                         const std::string& namespaceURI,
                                                         const std::string& qualifiedName) override;
    void parser_parseErrorOccurred(XmlEventParser& parser, const XmlParseError& error) override;

    // The same events read where the parser holds them, without copying them first.
    void parser_didStartElement(XmlEventParser& parser, const XmlElementStart& element) override;
    void parser_didEndElement(XmlEventParser& parser, const XmlElementName& element) override;
    void parser_foundCharacterRun(XmlEventParser& parser, std::string_view characters) override;

  private:
    // An open element: its name and its entries in the order they are made. The entries become
    // its dictionary when it ends and their number is known: a dictionary grown entry by entry
    // copies all its entries, children included, each time it grows.
    struct OpenElement {
        std::string name;
        std::vector<std::pair<std::string, Value>> entries;
    };

    // `text` is the parser's document.
    std::optional<Value> parse(XmlEventParser& parser, std::string_view text, unsigned options);
    void startDocument();
    void startElement(std::string_view elementName, std::span<const XmlAttributeView> attributes);
    void endElement();
    OpenElement& openElement(std::string_view name);

    // The open elements, the root dictionary at the bottom; the first `openCount_` are in use,
    // the others are kept for their entries' capacity.
    std::vector<OpenElement> dictionaryStack_;
    std::size_t openCount_ = 0;
    // When set, the document element's other children are skipped; skippedDepth_ counts the
    // open elements of the one being skipped.
    std::optional<std::string> keptRootChild_;
    std::size_t skippedDepth_ = 0;
    std::string textInProgress_;
    XmlParseError* errorPointer_;
};

}  // namespace parlivo
