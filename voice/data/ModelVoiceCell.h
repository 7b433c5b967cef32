#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "voice/data/ModelVoice.h"

namespace parlivo {

// The row model of one sentence on the voice screen, shared by the screen and the row's cell.
struct ModelVoiceCell {
    // The row is expanded; the screen changes it.
    bool isOpen = false;
    std::int32_t roleId = 0;
    std::string roleName;
    std::string text;
    std::string imageFilePath;
    std::string soundFilePath;

    // One row per sentence, in order, with its role's name and avatar; a sentence whose role
    // index lies outside the roles gets an empty name and avatar.
    static std::vector<std::shared_ptr<ModelVoiceCell>> voiceCellsWithVoice(const ModelVoice& voice);
};

}  // namespace parlivo
