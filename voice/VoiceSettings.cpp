#include "voice/VoiceSettings.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

std::shared_ptr<VoiceSettings> VoiceSettings::sharedSettings() {
    return SingleInstance<VoiceSettings>::get();
}

}  // namespace parlivo
