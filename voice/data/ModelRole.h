#pragma once

#include <string>

#include "platform/core/Value.h"

namespace parlivo {

// A speaker of a voice item's dialogue.
struct ModelRole {
    // The avatar as "data.xml" writes it: a path relative to the voice folder, with backslashes.
    std::string imageFile;
    // The avatar on disk; set by VoiceParser.
    std::string imageFilePath;
    std::string name;

    // From a "RoleItem" node of MarkupDictParser: its "Image" child and "Name" attribute, each
    // empty when missing.
    static ModelRole initWithDict(const Value& dict);
};

}  // namespace parlivo
