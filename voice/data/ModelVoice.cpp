/*
 * Turns the parsed dictionary of a voice into its roles and sentences, leaving each list item to
 * its own initWithDict.
 */
#include "voice/data/ModelVoice.h"

#include "foundation/text/MarkupNodes.h"

namespace parlivo {

ModelVoice ModelVoice::initWithDict(const Value& dict) {
    ModelVoice voice;
    const Value* session = markup::elementPath(&dict, {"Data", "Session"});
    voice.paraContext = markup::childText(session, "ParaContext");
    voice.validation = markup::childText(session, "Validation");
    voice.version = markup::childText(session, "Version");
    // File order must be kept: a sentence's roleId is a position in roleList, so sorting or
    // skipping roles would change the speakers.
    for (const Value* role : markup::elements(markup::element(session, "RoleList"), "RoleItem")) {
        voice.roleList.push_back(ModelRole::initWithDict(*role));
    }
    for (const Value* sentence : markup::elements(markup::element(session, "SentenceList"), "SentenceItem")) {
        voice.sentenceList.push_back(ModelSentence::initWithDict(*sentence));
    }
    return voice;
}

}  // namespace parlivo
