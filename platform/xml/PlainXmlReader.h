#pragma once

#include <string_view>

namespace parlivo {

class XmlEventParser;
class XmlEventParserDelegate;

namespace xml {

// Reads a document in the plain form that book packages are written in without libxml2, and
// reports to the delegate what XmlEventParser::parse reports for it: elements with their
// attributes in order, and text in runs with references decoded (runs may be cut elsewhere).
// Answers whether the text was plain and so read whole.
//
// Plain: at most 1 MiB of UTF-8 with no byte order mark; at most a declaration of version 1.0
// in UTF-8 before the document element; comments; names of up to 1,000 ASCII letters,
// digits, "_", "-" and "." with no prefix, and no namespace declared; text and attribute
// values of characters XML allows, with the five predefined entities and character
// references; no carriage return, document type, CDATA section or processing instruction; at
// most 128 elements deep.
// A plain document is one libxml2 reads without error and without a limit reached.
//
// Anything else, a document that is not well-formed included, answers false, perhaps after
// some events: the delegate then drops what it was told and XmlEventParser::parse reads the
// text, reporting its error if it has one. The parser is handed to the delegate's calls only;
// aborting it does not stop this reading.
bool readPlainXml(std::string_view text, XmlEventParser& parser, XmlEventParserDelegate& delegate);

}  // namespace xml
}  // namespace parlivo
