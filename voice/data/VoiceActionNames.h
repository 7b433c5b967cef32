#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace parlivo {

// The voice modes of a page menu in their fixed order: follow-read, self-read, dialogue, recite.
// A mode's position is its action index, which keys its recordings, best recordings and best
// scores.
inline constexpr std::array<std::string_view, 4> VoiceActionNames{"跟读", "自读", "对话", "背课文"};

// The action index of a mode's name; -1 for a name outside the list, which then names recordings
// of its own rather than another mode's.
std::int32_t voiceActionIndex(std::string_view name);

}  // namespace parlivo
