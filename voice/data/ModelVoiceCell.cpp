/*
 * Flattens a voice into one shared row model per sentence. Names, texts and paths are copied, so
 * the voice must be completely filled in beforehand.
 */
#include "voice/data/ModelVoiceCell.h"

namespace parlivo {

std::vector<std::shared_ptr<ModelVoiceCell>> ModelVoiceCell::voiceCellsWithVoice(const ModelVoice& voice) {
    std::vector<std::shared_ptr<ModelVoiceCell>> cells;
    cells.reserve(voice.sentenceList.size());
    for (const auto& sentence : voice.sentenceList) {
        auto cell = std::make_shared<ModelVoiceCell>();
        cell->roleId = sentence.roleId;
        // With two roles, 0 and 1 resolve; 2 or -1 keeps its roleId on the row.
        if (sentence.roleId >= 0 && static_cast<std::size_t>(sentence.roleId) < voice.roleList.size()) {
            const auto& role = voice.roleList[static_cast<std::size_t>(sentence.roleId)];
            cell->roleName = role.name;
            cell->imageFilePath = role.imageFilePath;
        }
        cell->text = sentence.text;
        cell->soundFilePath = sentence.soundFilePath;
        cells.push_back(std::move(cell));
    }
    return cells;
}

}  // namespace parlivo
