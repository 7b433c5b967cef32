/*
 * Reads a sentence's block key, recording path and role index from its parsed node, leaving text
 * and soundFilePath empty for VoiceParser.
 */
#include "voice/data/ModelSentence.h"

#include "foundation/text/MarkupNodes.h"
#include "platform/core/Text.h"

namespace parlivo {

ModelSentence ModelSentence::initWithDict(const Value& dict) {
    ModelSentence sentence;
    sentence.netFile = markup::childText(&dict, "NetFile");
    sentence.soundFile = markup::childText(&dict, "SoundFile");
    sentence.roleId = text::intValue(markup::safeText(&dict, "RoleId"));
    return sentence;
}

}  // namespace parlivo
