#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Value.h"

namespace parlivo {

// A sentence of a voice item: one row of the voice screen.
struct ModelSentence {
    // Selects the sentence's block of "Vmain.xml" once every "net\" is removed.
    std::string netFile;
    // Index into the voice's roles; 0 when "data.xml" gives none.
    std::int32_t roleId = 0;
    // The reference recording as "data.xml" writes it, relative with backslashes.
    std::string soundFile;
    // The reference recording on disk; set by VoiceParser.
    std::string soundFilePath;
    // The sentence as read aloud and evaluated; empty when no block of "Vmain.xml" gives it.
    std::string text;

    // From a "SentenceItem" node of MarkupDictParser: its "NetFile" and "SoundFile" children
    // and "RoleId" attribute (read as the platform reads numbers: leading digits, else 0).
    static ModelSentence initWithDict(const Value& dict);
};

}  // namespace parlivo
