#pragma once

#include <exception>
#include <nlohmann/ordered_map.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Data.h"

struct _xmlParserCtxt;

namespace parlivo {

inline constexpr const char* kXmlParserErrorDomain = "XmlParserErrorDomain";

// Why a parse failed. `code` is libxml2's error number (4: the document is empty, 5: it ends
// too early, 76: a tag does not match, 26: an entity is not defined ...), or
// kDelegateAbortedParse after abortParsing().
struct XmlParseError {
    static constexpr int kDelegateAbortedParse = 512;

    std::string domain;
    int code = 0;
    int line = 0;
    std::string message;
};

// Attribute name to value, in document order.
using XmlAttributes = nlohmann::ordered_map<std::string, std::string>;

class XmlEventParser;

// An element's names as the text-based calls below give them.
struct XmlElementName {
    std::string_view elementName;
    std::string_view namespaceURI;
    std::string_view qualifiedName;
};

struct XmlAttributeView {
    std::string_view name;
    std::string_view value;
};

// An element's start: its names and its attributes in the order of XmlAttributes (namespace
// declarations first when they are attributes), read where the parser holds them.
struct XmlElementStart {
    XmlElementName name;
    std::span<const XmlAttributeView> attributes;
};

// What the event parser reports while it reads. Every call does nothing unless overridden.
// Names are qualified ("p:item") unless namespace processing is on; then `elementName` is the
// local name, and `namespaceURI` and `qualifiedName` are given (both empty otherwise).
class XmlEventParserDelegate {
  public:
    virtual ~XmlEventParserDelegate() = default;

    // The parser reports elements and text through these three; by default they copy what they
    // are given into texts and a map and make the calls below. A delegate that builds its own
    // structures overrides them and reads the views, which hold only during the call.
    virtual void parser_didStartElement(XmlEventParser& parser, const XmlElementStart& element);
    virtual void parser_didEndElement(XmlEventParser& parser, const XmlElementName& element);
    virtual void parser_foundCharacterRun(XmlEventParser& parser, std::string_view characters);

    virtual void parser_didStartElement_namespaceURI_qualifiedName_attributes(
        XmlEventParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName, const XmlAttributes& attributes);
    virtual void parser_didEndElement_namespaceURI_qualifiedName(XmlEventParser& parser,
                                                                 const std::string& elementName,
                                                                 const std::string& namespaceURI,
                                                                 const std::string& qualifiedName);
    // Text, white space included, possibly in several pieces; entities already decoded.
    virtual void parser_foundCharacters(XmlEventParser& parser, const std::string& characters);
    // A CDATA section's content. It never reaches parser_foundCharacters.
    virtual void parser_foundCDATA(XmlEventParser& parser, const std::string& block);
    // Only with shouldReportNamespacePrefixes; the default namespace has the empty prefix.
    virtual void parser_didStartMappingPrefix_toURI(XmlEventParser& parser, const std::string& prefix,
                                                    const std::string& namespaceURI);
    virtual void parser_didEndMappingPrefix(XmlEventParser& parser, const std::string& prefix);
    // The first fatal error; no other call follows it.
    virtual void parser_parseErrorOccurred(XmlEventParser& parser, const XmlParseError& error);
};

// Reads an XML document from bytes and reports it, element by element, to its delegate, on
// the caller's thread. Safe for outside input: no network, no DTD, no expansion of declared
// entities (see platform/xml/SafeParserContext.h). One instance is used by one thread at a
// time; separate instances run in parallel.
class XmlEventParser {
  public:
    explicit XmlEventParser(const Data& data);
    explicit XmlEventParser(std::string text);
    XmlEventParser(const XmlEventParser&) = delete;
    XmlEventParser& operator=(const XmlEventParser&) = delete;

    // Not owned: the delegate must outlive parse().
    void setDelegate(XmlEventParserDelegate* delegate) { delegate_ = delegate; }
    XmlEventParserDelegate* delegate() const { return delegate_; }

    bool shouldProcessNamespaces() const { return shouldProcessNamespaces_; }
    void setShouldProcessNamespaces(bool on) { shouldProcessNamespaces_ = on; }
    bool shouldReportNamespacePrefixes() const { return shouldReportNamespacePrefixes_; }
    void setShouldReportNamespacePrefixes(bool on) { shouldReportNamespacePrefixes_ = on; }
    // Kept for callers that ask for it; external entities are never loaded either way.
    bool shouldResolveExternalEntities() const { return shouldResolveExternalEntities_; }
    void setShouldResolveExternalEntities(bool on) { shouldResolveExternalEntities_ = on; }

    // Reads the whole document; true when it is well-formed and nobody aborted. An exception
    // thrown by the delegate stops the parse and leaves this call.
    bool parse();
    // From inside a delegate call: no further call comes and parse() answers false.
    void abortParsing();
    // Why the last parse() failed; none after a success.
    const std::optional<XmlParseError>& parserError() const { return parserError_; }

  private:
    struct Callbacks;
    friend struct Callbacks;

    std::string text_;
    XmlEventParserDelegate* delegate_ = nullptr;
    bool shouldProcessNamespaces_ = false;
    bool shouldReportNamespacePrefixes_ = false;
    bool shouldResolveExternalEntities_ = false;

    // State of the running parse.
    _xmlParserCtxt* context_ = nullptr;
    bool aborted_ = false;
    std::optional<XmlParseError> parserError_;
    std::exception_ptr delegateException_;
    std::vector<std::vector<std::string>> openPrefixes_;  // prefixes declared by each open element
    // What the current element start's views point into, kept from one element to the next.
    std::vector<XmlAttributeView> attributeViews_;
    std::vector<std::string> composedTexts_;  // prefixed names and decoded values
};

}  // namespace parlivo
