#pragma once

#include <optional>
#include <string>
#include <string_view>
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

  private:
    std::optional<Value> parse(XmlEventParser& parser, unsigned options);

    // The nodes of the open elements, the root dictionary at the bottom. Only the node on top
    // is ever changed, and a change moves only that node's own entries (the closed children),
    // never an open ancestor, so every pointer below the top stays valid.
    std::vector<Value*> dictionaryStack_;
    // When set, the document element's other children are skipped; skippedDepth_ counts the
    // open elements of the one being skipped.
    std::optional<std::string> keptRootChild_;
    std::size_t skippedDepth_ = 0;
    Value root_;
    std::string textInProgress_;
    XmlParseError* errorPointer_;
};

}  // namespace parlivo
