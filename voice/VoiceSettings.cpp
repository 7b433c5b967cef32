/*
 * Loads the voice settings on first use and writes them back as one dictionary in the user
 * defaults. Callers change the object that settings() returns by reference, so a change is visible
 * at once but outlives the run only after save().
 */
#include "voice/VoiceSettings.h"

#include "platform/core/SingleInstance.h"
#include "platform/core/UserDefaults.h"

namespace parlivo {

std::shared_ptr<VoiceSettings> VoiceSettings::sharedSettings() {
    return SingleInstance<VoiceSettings>::get();
}

ModelVoiceSettings& VoiceSettings::settings() {
    if (!settings_) {
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        Value stored = defaults.objectForKey(kUserDefaultsKey);
        // Anything stored that is not an object is also replaced by the initial values, so the
        // parsing below starts from an object.
        if (!stored.is_object()) {
            // The first run stores the initial values as texts; they read as the numbers save() writes.
            stored = Value{{"WordColor", "1"},
                           {"AutoRecord", "1"},
                           {"AutoRecordInterval", "0"},
                           {"ContextInterval", "0"}};
            defaults.setObject(kUserDefaultsKey, stored);
            defaults.synchronize();
        }
        settings_ = ModelVoiceSettings::initWithDict(stored);
    }
    return *settings_;
}

void VoiceSettings::save() {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(kUserDefaultsKey, settings().toDict());
    defaults.synchronize();
}

}  // namespace parlivo
