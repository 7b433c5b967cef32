#include "platform/xml/SafeParserContext.h"

#include <climits>
#include <mutex>

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/parserInternals.h>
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

// Declarations are parsed for well-formedness but never stored, so nothing can refer to them.
void forgetEntityDeclaration(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {}

xmlParserInputPtr refuseExternalInput(void*, const xmlChar*, const xmlChar*) {
    return nullptr;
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
    handler.entityDecl = forgetEntityDeclaration;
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

}  // namespace

void ParserContextDeleter::operator()(xmlParserCtxt* context) const {
    if (context->myDoc != nullptr) {
        xmlFreeDoc(context->myDoc);
    }
    xmlFreeParserCtxt(context);
}

ParserContext makeSafeParserContext(std::string_view bytes, const xmlSAXHandler& handler, void* userData) {
    initializeOnce();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return nullptr;
    }
    ParserContext context(xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
    if (!context) {
        return nullptr;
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
    return xmlParseDocument(context) == 0 && context->wellFormed != 0;
}

xmlSAXHandler treeBuildingHandler() {
    xmlSAXHandler handler{};
    xmlSAXVersion(&handler, 2);
    return handler;
}

}  // namespace parlivo::xml
