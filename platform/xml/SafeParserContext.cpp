#include "platform/xml/SafeParserContext.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/encoding.h>
#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

namespace parlivo::xml {
namespace {

// No parse option may load or substitute anything: no XML_PARSE_NOENT, DTDLOAD, DTDATTR,
// DTDVALID or XINCLUDE, and no XML_PARSE_HUGE, so libxml2's depth and size limits hold.
constexpr int kSafeOptions = XML_PARSE_NONET;

void initializeOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

xmlEntityPtr predefinedEntityOnly(void*, const xmlChar* name) {
    return xmlGetPredefinedEntity(name);
}

xmlEntityPtr noParameterEntity(void*, const xmlChar*) {
    return nullptr;
}

// The entities declared by the document being parsed on this thread, so that a reference to
// one can say why it is refused: general ones by name, parameter ones as "%name"; null outside
// a parse.
thread_local std::unordered_set<std::string>* declaredEntities = nullptr;

// Declarations are parsed for well-formedness but never stored, so nothing can refer to them;
// only their names are noted.
void noteEntityDeclaration(void*, const xmlChar* name, int type, const xmlChar*, const xmlChar*, xmlChar*) {
    const bool parameterEntity =
        type == XML_INTERNAL_PARAMETER_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY;
    if (declaredEntities != nullptr && name != nullptr) {
        declaredEntities->emplace((parameterEntity ? "%" : "") +
                                  std::string(reinterpret_cast<const char*>(name)));
    }
}

// The names noted during one parse; a parse begun inside another (from one of its callbacks)
// keeps its own and gives the outer one back.
class EntityDeclarationScope {
  public:
    EntityDeclarationScope() : previous_(std::exchange(declaredEntities, &names_)) {}
    ~EntityDeclarationScope() { declaredEntities = previous_; }
    EntityDeclarationScope(const EntityDeclarationScope&) = delete;
    EntityDeclarationScope& operator=(const EntityDeclarationScope&) = delete;

  private:
    std::unordered_set<std::string> names_;
    std::unordered_set<std::string>* previous_;
};

xmlParserInputPtr refuseExternalInput(void*, const xmlChar*, const xmlChar*) {
    return nullptr;
}

bool isUtf8Name(std::string_view name) {
    const auto equalsIgnoringCase = [name](std::string_view other) {
        return std::equal(name.begin(), name.end(), other.begin(), other.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    return equalsIgnoringCase("utf-8") || equalsIgnoringCase("utf8");
}

// Whether libxml2 reads the text as it is: UTF-8 by its first bytes and by the encoding its
// declaration names, if any. Anything unclear counts as another encoding.
bool readsAsUtf8(std::string_view text) {
    const auto detected = xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(text.data()),
                                                static_cast<int>(std::min<std::size_t>(text.size(), 4)));
    if (detected != XML_CHAR_ENCODING_NONE && detected != XML_CHAR_ENCODING_UTF8) {
        return false;
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (!text.starts_with("<?xml")) {
        return true;
    }
    std::string_view declaration = text.substr(0, text.find("?>"));
    const auto named = declaration.find("encoding");
    if (named == std::string_view::npos) {
        return true;
    }
    std::string_view value = declaration.substr(named + std::strlen("encoding"));
    const auto skipBlanks = [&value] {
        while (!value.empty() &&
               (value[0] == ' ' || value[0] == '\t' || value[0] == '\r' || value[0] == '\n')) {
            value.remove_prefix(1);
        }
    };
    skipBlanks();
    if (!value.starts_with('=')) {
        return false;
    }
    value.remove_prefix(1);
    skipBlanks();
    if (value.empty() || (value[0] != '"' && value[0] != '\'')) {
        return false;
    }
    const char quote = value[0];
    value.remove_prefix(1);
    const auto closed = value.find(quote);
    return closed != std::string_view::npos && isUtf8Name(value.substr(0, closed));
}

void keepErrorInContext(void*, xmlErrorPtr) {}

void dropGenericError(void*, const char*, ...) {}

// libxml2's generic error channel is per thread; it is silenced for the parse and restored.
class SilencedGenericErrors {
  public:
    SilencedGenericErrors() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, dropGenericError);
    }
    ~SilencedGenericErrors() { xmlSetGenericErrorFunc(context_, handler_); }
    SilencedGenericErrors(const SilencedGenericErrors&) = delete;
    SilencedGenericErrors& operator=(const SilencedGenericErrors&) = delete;

  private:
    xmlGenericErrorFunc handler_;
    void* context_;
};

void makeSafe(xmlSAXHandler& handler) {
    handler.getEntity = predefinedEntityOnly;
    handler.getParameterEntity = noParameterEntity;
    handler.entityDecl = noteEntityDeclaration;
    handler.unparsedEntityDecl = nullptr;
    handler.resolveEntity = refuseExternalInput;
    handler.externalSubset = nullptr;
    if (handler.serror == nullptr) {
        handler.serror = keepErrorInContext;
    }
    handler.warning = nullptr;
    handler.error = nullptr;
    handler.fatalError = nullptr;
}

struct FreeParserContext {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// An event parse's context, kept by its thread for the next one: making and freeing a context
// (its name dictionary, stacks and handler) cost more than parsing a small package file. A
// tree's context is never kept, since its document shares the context's dictionary.
thread_local std::unique_ptr<xmlParserCtxt, FreeParserContext> keptContext;

// The names of every kept parse stay in the context's dictionary; past this size it is freed.
constexpr std::size_t kKeptDictionaryBytes = 64 * 1024;

void keepOrFree(xmlParserCtxt* context) {
    if (context->userData != context && !keptContext &&
        xmlDictGetUsage(context->dict) <= kKeptDictionaryBytes) {
        keptContext.reset(context);
    } else {
        xmlFreeParserCtxt(context);
    }
}

// The kept context, reset as libxml2 resets one to read another document, over a copy of
// `bytes` as xmlCreateMemoryParserCtxt makes it; null when there is none.
xmlParserCtxt* keptContextFor(std::string_view bytes) {
    std::unique_ptr<xmlParserCtxt, FreeParserContext> context(keptContext.release());
    if (!context) {
        return nullptr;
    }
    xmlCtxtReset(context.get());
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateMem(bytes.data(), static_cast<int>(bytes.size()), XML_CHAR_ENCODING_NONE);
    if (buffer == nullptr) {
        return nullptr;
    }
    xmlParserInputPtr input = xmlNewIOInputStream(context.get(), buffer, XML_CHAR_ENCODING_NONE);
    if (input == nullptr) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    if (inputPush(context.get(), input) < 0) {
        xmlFreeInputStream(input);
        return nullptr;
    }
    return context.release();
}

}  // namespace

void ParserContextDeleter::operator()(xmlParserCtxt* context) const {
    if (context->myDoc != nullptr) {
        xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
    }
    keepOrFree(context);
}

ParserContext makeSafeParserContext(std::string_view bytes, const xmlSAXHandler& handler, void* userData) {
    initializeOnce();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return nullptr;
    }
    ParserContext context(userData != nullptr ? keptContextFor(bytes) : nullptr);
    if (!context) {
        context.reset(xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
    }
    if (!context) {
        return nullptr;
    }
    if (readsAsUtf8(bytes)) {
        // The whole text is in the context's buffer: with no source to read more from, libxml2
        // stops asking for more input near the end of the buffer, which it did every few
        // bytes there and which cost a fifth of a parse. Text in another encoding is decoded
        // as more is asked for, so it keeps the source.
        context->input->buf->readcallback = nullptr;
    }
    *context->sax = handler;
    makeSafe(*context->sax);
    context->sax->initialized = XML_SAX2_MAGIC;  // errors reach `serror`, elements the SAX2 calls
    if (userData != nullptr) {
        context->userData = userData;
    }
    xmlCtxtUseOptions(context.get(), kSafeOptions);
    return context;
}

bool parseDocument(xmlParserCtxt* context) {
    const SilencedGenericErrors silenced;
    const EntityDeclarationScope declarations;
    return xmlParseDocument(context) == 0 && context->wellFormed != 0;
}

std::string errorMessage(const xmlError& error) {
    const std::string message = error.message == nullptr ? "" : error.message;
    if (error.code != XML_ERR_UNDECLARED_ENTITY || error.str1 == nullptr || declaredEntities == nullptr) {
        return message;
    }
    // libxml2 tells a parameter entity's reference ("%name;") only by its message.
    const bool parameterEntity = message.starts_with("PEReference");
    const std::string entity =
        (parameterEntity ? "%" : "") + std::string(reinterpret_cast<const char*>(error.str1));
    if (!declaredEntities->contains(entity)) {
        return message;
    }
    return std::string(parameterEntity ? "Parameter entity '" : "Entity '") + entity +
           "' is declared in the document's DTD: entity declarations are not supported";
}

xmlSAXHandler treeBuildingHandler() {
    xmlSAXHandler handler{};
    xmlSAXVersion(&handler, 2);
    return handler;
}

}  // namespace parlivo::xml
