#include "platform/speech/SpeechEvaluator.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

SpeechEvaluator& SpeechEvaluator::sharedInstance() {
    return *SingleInstance<SpeechEvaluator>::get(
        [] { return std::shared_ptr<SpeechEvaluator>(new SpeechEvaluator()); });
}

void SpeechEvaluator::setParameter(const std::string& key, const std::string& value) {
    callLog_.record("setParameter", {key, value});
    std::lock_guard lock(mutex_);
    if (value.empty()) {
        parameters_.erase(key);
    } else {
        parameters_[key] = value;
    }
}

std::string SpeechEvaluator::parameterForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = parameters_.find(key);
    return found == parameters_.end() ? std::string() : found->second;
}

}  // namespace parlivo
