#pragma once

#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "voice/data/ModelRole.h"
#include "voice/data/ModelSentence.h"

namespace parlivo {

// The roles and sentences of a voice item, in file order.
struct ModelVoice {
    std::vector<ModelRole> roleList;
    std::vector<ModelSentence> sentenceList;
    // Kept as "data.xml" gives them; nothing reads them.
    std::string paraContext;
    std::string validation;
    std::string version;

    // From the dictionary MarkupDictParser makes of "data.xml" (Data > Session). A single
    // "RoleItem" or "SentenceItem" is a list of one; a dictionary without a "Data" element
    // gives an empty voice.
    static ModelVoice initWithDict(const Value& dict);
};

}  // namespace parlivo
