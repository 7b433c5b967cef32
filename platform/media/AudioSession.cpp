/*
 * Keeps one process-wide record of the audio category and the active flag, and logs each change.
 * The setters write to the call log before they take the mutex, which here guards just the two
 * fields. The log order and the order in which values land can therefore differ when threads set
 * them at once.
 */
#include "platform/media/AudioSession.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

const char* categoryName(AudioSession::Category category) {
    switch (category) {
        case AudioSession::Category::Ambient:
            return "ambient";
        case AudioSession::Category::SoloAmbient:
            return "soloAmbient";
        case AudioSession::Category::Playback:
            return "playback";
        case AudioSession::Category::Record:
            return "record";
        case AudioSession::Category::PlayAndRecord:
            return "playAndRecord";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

}  // namespace

AudioSession& AudioSession::sharedInstance() {
    return *SingleInstance<AudioSession>::get(
        [] { return std::shared_ptr<AudioSession>(new AudioSession()); });
}

void AudioSession::setCategory(Category category) {
    callLog_.record("setCategory", {categoryName(category)});
    std::lock_guard lock(mutex_);
    category_ = category;
}

AudioSession::Category AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return category_;
}

void AudioSession::setActive(bool active) {
    callLog_.record("setActive", {active ? "YES" : "NO"});
    std::lock_guard lock(mutex_);
    active_ = active;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

}  // namespace parlivo
