#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

namespace parlivo::xml {

// Package files and the speech service's results are outside input, so the event parser and
// the document tree read XML only through these contexts: they never touch the network or the
// file system, load no DTD and expand no entity that a document declares (the "billion
// laughs" and the external entity naming a local file). The five predefined entities and
// character references are still decoded. A reference to a declared entity is an undefined
// entity, which is a fatal error in a document without an external DTD and a skipped
// reference otherwise; its message says that entity declarations are not supported. So does
// that of a reference to a parameter entity the document declared, internal or external.

struct ParserContextDeleter {
    void operator()(xmlParserCtxt* context) const;  // frees a document left in the context too
};
using ParserContext = std::unique_ptr<xmlParserCtxt, ParserContextDeleter>;

// A context over a copy of `bytes`, ready for xmlParseDocument, that calls `handler` (made safe
// as above) with `userData`; a null `userData` keeps the context itself, as libxml2's tree
// builder needs. None when there are no bytes or more than libxml2 can take in one buffer.
ParserContext makeSafeParserContext(std::string_view bytes, const xmlSAXHandler& handler, void* userData);

// Runs xmlParseDocument on the context. Errors that libxml2 raises outside the context (a
// failed conversion from the document's declared encoding) are not printed: the parse fails
// with its own error in the context. True when the document is well-formed.
bool parseDocument(xmlParserCtxt* context);

// The message of an error raised during parseDocument on this thread: libxml2's own, except
// that a reference to an entity the document declared (a general or a parameter one) says that
// declarations are refused rather than that the entity is undefined.
std::string errorMessage(const xmlError& error);

// libxml2's own tree-building handler, with errors kept in the context instead of printed.
xmlSAXHandler treeBuildingHandler();

}  // namespace parlivo::xml
