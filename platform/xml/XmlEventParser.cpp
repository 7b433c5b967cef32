/*
 * Runs libxml2's SAX parser over text held in memory and passes its events to a delegate. parse()
 * clears the state of the last run, creates a context with the parser itself as user data, and
 * reports a failure only after libxml2 has returned. Callbacks reach the delegate through
 * deliver(), which drops events after an abort and holds back exceptions. Elements and text arrive
 * first as views; the default versions of those calls copy them and make the string-based calls.
 * context_ is set only while libxml2 is parsing, so abortParsing() has no effect at other times.
 */
#include "platform/xml/XmlEventParser.h"

#include <string_view>
#include <utility>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "platform/xml/SafeParserContext.h"

namespace parlivo {
namespace {

std::string_view xmlView(const xmlChar* characters) {
    return characters == nullptr ? std::string_view()
                                 : std::string_view(reinterpret_cast<const char*>(characters));
}

// For text that libxml2 delimits by its end and does not terminate with a zero, such as attribute
// values and character runs.
std::string_view xmlView(const xmlChar* begin, const xmlChar* end) {
    return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)};
}

std::string xmlText(const xmlChar* characters) {
    return std::string(xmlView(characters));
}

std::string qualifiedName(const xmlChar* prefix, const xmlChar* localName) {
    return prefix == nullptr ? xmlText(localName) : xmlText(prefix) + ":" + xmlText(localName);
}

constexpr std::string_view kEscapedAmpersand = "&#38;";

// Without entity substitution libxml2 hands an attribute's "&" (written "&amp;" or "&#38;") on
// as "&#38;", for a tree builder to decode later; no other "&" can reach the value.
std::string decodedAttributeValue(std::string_view raw) {
    // One pass, and the output is not scanned again. A value written "&amp;#38;" arrives as
    // "&#38;#38;": the first five characters become "&", the rest is copied, and the result is
    // "&#38;", as the document meant.
    std::string value;
    value.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        if (raw.substr(at, kEscapedAmpersand.size()) == kEscapedAmpersand) {
            value += '&';
            at += kEscapedAmpersand.size();
        } else {
            value += raw[at++];
        }
    }
    return value;
}

// libxml2 ends its messages with a newline, which would otherwise show up in logs and error texts.
std::string withoutTrailingNewline(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    return message;
}

XmlParseError parseError(int code, int line, std::string message) {
    return XmlParseError{kXmlParserErrorDomain, code, line, withoutTrailingNewline(std::move(message))};
}

}  // namespace

// A delegate that overrides this call without calling it here no longer gets the string-based
// start call. The same holds for the two calls below.
void XmlEventParserDelegate::parser_didStartElement(XmlEventParser& parser, const XmlElementStart& element) {
    XmlAttributes attributes;
    for (const auto& [name, value] : element.attributes) {
        attributes[std::string(name)] = std::string(value);
    }
    parser_didStartElement_namespaceURI_qualifiedName_attributes(
        parser, std::string(element.name.elementName), std::string(element.name.namespaceURI),
        std::string(element.name.qualifiedName), attributes);
}

void XmlEventParserDelegate::parser_didEndElement(XmlEventParser& parser, const XmlElementName& element) {
    parser_didEndElement_namespaceURI_qualifiedName(parser, std::string(element.elementName),
                                                    std::string(element.namespaceURI),
                                                    std::string(element.qualifiedName));
}

void XmlEventParserDelegate::parser_foundCharacterRun(XmlEventParser& parser, std::string_view characters) {
    parser_foundCharacters(parser, std::string(characters));
}

void XmlEventParserDelegate::parser_didStartElement_namespaceURI_qualifiedName_attributes(
    XmlEventParser&, const std::string&, const std::string&, const std::string&, const XmlAttributes&) {}
void XmlEventParserDelegate::parser_didEndElement_namespaceURI_qualifiedName(XmlEventParser&,
                                                                             const std::string&,
                                                                             const std::string&,
                                                                             const std::string&) {}
void XmlEventParserDelegate::parser_foundCharacters(XmlEventParser&, const std::string&) {}
void XmlEventParserDelegate::parser_foundCDATA(XmlEventParser&, const std::string&) {}
void XmlEventParserDelegate::parser_didStartMappingPrefix_toURI(XmlEventParser&, const std::string&,
                                                                const std::string&) {}
void XmlEventParserDelegate::parser_didEndMappingPrefix(XmlEventParser&, const std::string&) {}
void XmlEventParserDelegate::parser_parseErrorOccurred(XmlEventParser&, const XmlParseError&) {}

// libxml2's callbacks, turned into delegate calls.
struct XmlEventParser::Callbacks {
    static XmlEventParser& parserOf(void* userData) { return *static_cast<XmlEventParser*>(userData); }

    // A delegate's exception must not unwind through libxml2: it is kept and rethrown by parse().
    template <typename Call>
    static void deliver(XmlEventParser& parser, Call&& call) {
        // Checked for each delivery, because one callback can make several: if the delegate aborts
        // in a prefix mapping call, the element start that would follow is dropped.
        if (parser.aborted_ || parser.delegate_ == nullptr) {
            return;
        }
        try {
            call(*parser.delegate_);
        } catch (...) {
            // Stored before the abort, and kept even when the delegate had already aborted before
            // it threw. Later deliveries are dropped, so no second exception can replace it.
            parser.delegateException_ = std::current_exception();
            parser.abortParsing();
        }
    }

    // The names the delegate calls give an element: the local name first with namespace
    // processing, the qualified name alone without.
    static XmlElementName elementNames(const XmlEventParser& parser, std::string_view localName,
                                       std::string_view namespaceURI, std::string_view qualified) {
        // For p:item in namespace "u" this gives "item", "u" and "p:item"; without namespace
        // processing it gives "p:item" and two empty views.
        if (parser.shouldProcessNamespaces_) {
            return {localName, namespaceURI, qualified};
        }
        return {qualified, {}, {}};
    }

    // Reports the prefix mappings first and then the element. libxml2 passes the declarations as
    // pairs of prefix and URI, and the attributes as groups of five pointers.
    static void startElement(void* userData, const xmlChar* localName, const xmlChar* prefix,
                             const xmlChar* namespaceURI, int namespaceCount, const xmlChar** namespaces,
                             int attributeCount, int, const xmlChar** attributes) {
        XmlEventParser& parser = parserOf(userData);
        const bool processNamespaces = parser.shouldProcessNamespaces_;
        // The views point into libxml2's buffers where they can and into texts composed here
        // otherwise; the reserve keeps every composed text in place until the call is over.
        auto& views = parser.attributeViews_;
        auto& texts = parser.composedTexts_;
        views.clear();
        texts.clear();
        // The most that can be composed is one "xmlns:" name for each declaration, a prefixed name
        // and a decoded value for each attribute, and the element's own name. One declaration and
        // two attributes make 1 + 4 + 1 = 6. If the vector grew beyond its reserve, its strings
        // would move and the views of short ones would dangle. Anything new that is composed here
        // must be added to this count.
        texts.reserve(static_cast<std::size_t>(namespaceCount) +
                      2 * static_cast<std::size_t>(attributeCount) + 1);
        const auto composed = [&texts](std::string text) -> std::string_view {
            return texts.emplace_back(std::move(text));
        };
        const auto qualified = [&](const xmlChar* namePrefix, const xmlChar* name) -> std::string_view {
            return namePrefix == nullptr ? xmlView(name) : composed(qualifiedName(namePrefix, name));
        };

        std::vector<std::string> declaredPrefixes;
        for (int i = 0; i < namespaceCount; ++i) {
            // Null for the default namespace; xmlText() turns it into the empty prefix that the
            // delegate sees.
            const xmlChar* declaredPrefix = namespaces[2 * i];
            const std::string_view uri = xmlView(namespaces[2 * i + 1]);
            if (!processNamespaces) {
                // Without namespace processing a declaration is an attribute like any other.
                views.push_back(
                    {declaredPrefix == nullptr ? "xmlns" : composed("xmlns:" + xmlText(declaredPrefix)),
                     uri});
            }
            if (parser.shouldReportNamespacePrefixes_) {
                declaredPrefixes.push_back(xmlText(declaredPrefix));
                deliver(parser, [&](XmlEventParserDelegate& delegate) {
                    delegate.parser_didStartMappingPrefix_toURI(parser, declaredPrefixes.back(),
                                                                std::string(uri));
                });
            }
        }
        if (parser.shouldReportNamespacePrefixes_) {
            // Pushed even when the element declares nothing, so that endElement() can pop one list
            // for each element.
            parser.openPrefixes_.push_back(std::move(declaredPrefixes));
        }
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** attribute = attributes + 5 * i;  // local name, prefix, URI, value, value end
            const std::string_view raw = xmlView(attribute[3], attribute[4]);
            // A value without an escaped ampersand stays a view into libxml2's memory; only the
            // others are decoded into a copy.
            views.push_back(
                {qualified(attribute[1], attribute[0]), raw.find(kEscapedAmpersand) == std::string_view::npos
                                                            ? raw
                                                            : composed(decodedAttributeValue(raw))});
        }
        // Made after the last push_back, because the span points into `views` and would dangle if
        // that vector grew.
        const XmlElementStart element{
            elementNames(parser, xmlView(localName), xmlView(namespaceURI), qualified(prefix, localName)),
            views};
        deliver(parser,
                [&](XmlEventParserDelegate& delegate) { delegate.parser_didStartElement(parser, element); });
    }

    static void endElement(void* userData, const xmlChar* localName, const xmlChar* prefix,
                           const xmlChar* namespaceURI) {
        XmlEventParser& parser = parserOf(userData);
        // `element` may view this string, so it has to live until the delivery below is over.
        const std::string composedName = prefix == nullptr ? std::string() : qualifiedName(prefix, localName);
        const XmlElementName element = elementNames(parser, xmlView(localName), xmlView(namespaceURI),
                                                    prefix == nullptr ? xmlView(localName) : composedName);
        deliver(parser,
                [&](XmlEventParserDelegate& delegate) { delegate.parser_didEndElement(parser, element); });
        // Mappings end after their element does, in the order they were declared. The list can be
        // missing if the delegate switched the setting on after the element had started.
        if (parser.shouldReportNamespacePrefixes_ && !parser.openPrefixes_.empty()) {
            const std::vector<std::string> declaredPrefixes = std::move(parser.openPrefixes_.back());
            parser.openPrefixes_.pop_back();
            for (const std::string& declaredPrefix : declaredPrefixes) {
                deliver(parser, [&](XmlEventParserDelegate& delegate) {
                    delegate.parser_didEndMappingPrefix(parser, declaredPrefix);
                });
            }
        }
    }

    static void characters(void* userData, const xmlChar* characters, int length) {
        XmlEventParser& parser = parserOf(userData);
        deliver(parser, [&](XmlEventParserDelegate& delegate) {
            delegate.parser_foundCharacterRun(parser, xmlView(characters, characters + length));
        });
    }

    static void cdata(void* userData, const xmlChar* block, int length) {
        XmlEventParser& parser = parserOf(userData);
        deliver(parser, [&](XmlEventParserDelegate& delegate) {
            delegate.parser_foundCDATA(parser, std::string(xmlView(block, block + length)));
        });
    }

    // Only the first fatal error counts; warnings and namespace or validity errors do not stop a
    // parse. It reaches the delegate once the parse has returned.
    static void error(void* userData, xmlErrorPtr error) {
        XmlEventParser& parser = parserOf(userData);
        // The first fatal error is usually the cause and later ones its consequences, so an error
        // already recorded is not replaced. An abort likewise keeps its own error.
        if (error == nullptr || error->level != XML_ERR_FATAL || parser.parserError_ || parser.aborted_) {
            return;
        }
        parser.parserError_ = parseError(error->code, error->line, xml::errorMessage(*error));
    }

    // Callbacks not set here stay null, so comments and processing instructions are not reported.
    // The magic number tells libxml2 to use the namespace-aware element callbacks and the
    // structured error callback.
    static xmlSAXHandler handler() {
        xmlSAXHandler handler{};
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = startElement;
        handler.endElementNs = endElement;
        handler.characters = characters;
        handler.ignorableWhitespace = characters;  // white space is text to the delegate
        handler.cdataBlock = cdata;                // never null: libxml2 would hand CDATA to `characters`
        handler.serror = error;
        return handler;
    }
};

// The bytes are copied, so the caller's data may go away before parse() runs.
XmlEventParser::XmlEventParser(const Data& data) : text_(data.begin(), data.end()) {}

XmlEventParser::XmlEventParser(std::string text) : text_(std::move(text)) {}

bool XmlEventParser::parse() {
    aborted_ = false;
    parserError_.reset();
    delegateException_ = nullptr;
    // A parse that was aborted or failed can leave lists of elements that never ended.
    openPrefixes_.clear();

    const xml::ParserContext context = xml::makeSafeParserContext(text_, Callbacks::handler(), this);
    bool wellFormed = false;
    if (context) {
        context_ = context.get();
        wellFormed = xml::parseDocument(context_);
        context_ = nullptr;
    }
    // Must come before the test of aborted_: deliver() also aborts when it catches an exception,
    // so the other order would return false and lose it.
    if (delegateException_) {
        std::rethrow_exception(std::exchange(delegateException_, nullptr));
    }
    // abortParsing() has already filled parserError_, and the delegate is not told of an abort it
    // asked for itself.
    if (aborted_) {
        return false;
    }
    if (wellFormed && !parserError_) {
        return true;
    }
    if (!parserError_) {
        // Reached when no fatal error came through the callback. Without a context the cause is
        // taken to be an empty text or else one that is too large; otherwise the context's last
        // error is used, with general values where it has none. Either way parserError_ is set
        // before it is dereferenced below.
        if (!context) {
            parserError_ = text_.empty() ? parseError(XML_ERR_DOCUMENT_EMPTY, 1, "Document is empty")
                                         : parseError(XML_ERR_INTERNAL_ERROR, 1, "Document is too large");
        } else {
            const xmlError& last = context->lastError;
            parserError_ = parseError(last.code == XML_ERR_OK ? XML_ERR_INTERNAL_ERROR : last.code, last.line,
                                      last.message == nullptr ? "Document is not well-formed" : last.message);
        }
    }
    if (delegate_ != nullptr) {
        delegate_->parser_parseErrorOccurred(*this, *parserError_);
    }
    return false;
}

void XmlEventParser::abortParsing() {
    if (context_ == nullptr || aborted_) {
        return;
    }
    // Set before libxml2 is stopped, so that an event or error still arriving is ignored. A second
    // call returns early and keeps the first line number.
    aborted_ = true;
    parserError_ = parseError(XmlParseError::kDelegateAbortedParse, xmlSAX2GetLineNumber(context_),
                              "The delegate aborted the parse");
    xmlStopParser(context_);
}

}  // namespace parlivo
