#include "platform/speech/SpeechEvaluator.h"

namespace parlivo {

SpeechEvaluator& SpeechEvaluator::sharedInstance() {
    static SpeechEvaluator evaluator;
    return evaluator;
}

void SpeechEvaluator::resetForTesting() {
    auto& evaluator = sharedInstance();
    std::lock_guard lock(evaluator.mutex_);
    evaluator.parameters_.clear();
    evaluator.callLog_.clear();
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
