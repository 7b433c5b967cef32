/*
 * Turns the parser's callbacks into lines of text, kept in the order they arrive, so that a test
 * can compare a whole parse with a list of strings. Element, CDATA and prefix events each add a
 * line, and character data may extend the last one. Errors go to a list of their own, so their
 * place among the events is not recorded.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/xml/XmlEventParser.h"

namespace parlivo::testing {

inline std::string describeAttributes(const XmlAttributes& attributes) {
    std::string text;
    for (const auto& [name, value] : attributes) {
        // The leading space lets the result follow the closing bracket directly: "start p
        // [urn:x|a:p] id=1", or nothing after the bracket when there are no attributes.
        text += " " + name + "=" + value;
    }
    return text;
}

// Writes every event as a line; characters that arrive in pieces are joined, as readers of
// the events join them.
class XmlEventRecorder : public XmlEventParserDelegate {
  public:
    std::vector<std::string> events;
    std::vector<XmlParseError> errors;
    std::string abortAtStartOf;

    void parser_didStartElement_namespaceURI_qualifiedName_attributes(
        XmlEventParser& parser, const std::string& name, const std::string& namespaceURI,
        const std::string& qualifiedName, const XmlAttributes& attributes) override {
        events.push_back("start " + name + " [" + namespaceURI + "|" + qualifiedName + "]" +
                         describeAttributes(attributes));
        // Compared with the local name, not the qualified one. The start line is already recorded
        // by now, so the aborting element itself appears in `events`.
        if (name == abortAtStartOf) {
            parser.abortParsing();
        }
    }
    void parser_didEndElement_namespaceURI_qualifiedName(XmlEventParser&, const std::string& name,
                                                         const std::string& namespaceURI,
                                                         const std::string& qualifiedName) override {
        events.push_back("end " + name + " [" + namespaceURI + "|" + qualifiedName + "]");
    }
    void parser_foundCharacters(XmlEventParser&, const std::string& characters) override {
        // Only the last line is looked at: "ab" then "cd" give "chars abcd", but a CDATA block
        // between them leaves three lines.
        if (!events.empty() && events.back().starts_with("chars ")) {
            events.back() += characters;
        } else {
            events.push_back("chars " + characters);
        }
    }
    void parser_foundCDATA(XmlEventParser&, const std::string& block) override {
        events.push_back("cdata " + block);
    }
    void parser_didStartMappingPrefix_toURI(XmlEventParser&, const std::string& prefix,
                                            const std::string& uri) override {
        events.push_back("map " + prefix + "=" + uri);
    }
    void parser_didEndMappingPrefix(XmlEventParser&, const std::string& prefix) override {
        events.push_back("unmap " + prefix);
    }
    void parser_parseErrorOccurred(XmlEventParser&, const XmlParseError& error) override {
        errors.push_back(error);
    }
};

}  // namespace parlivo::testing
