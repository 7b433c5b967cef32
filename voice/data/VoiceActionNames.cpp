/*
 * Finds a mode's position by exact comparison with the fixed list, so "自读" gives 1.
 */
#include "voice/data/VoiceActionNames.h"

#include <algorithm>

namespace parlivo {

std::int32_t voiceActionIndex(std::string_view name) {
    const auto found = std::find(VoiceActionNames.begin(), VoiceActionNames.end(), name);
    return found == VoiceActionNames.end() ? -1 : static_cast<std::int32_t>(found - VoiceActionNames.begin());
}

}  // namespace parlivo
