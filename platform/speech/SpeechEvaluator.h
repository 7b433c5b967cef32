#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/core/CallLog.h"

namespace parlivo {

// The shared read-aloud evaluator. Its parameters are set once at start-up and read by every
// evaluation; each setting is kept until it is set again.
class SpeechEvaluator {
  public:
    // The parameter keys the application sets.
    static constexpr const char* kVadBos = "vad_bos";
    static constexpr const char* kVadEos = "vad_eos";
    static constexpr const char* kCategory = "category";
    static constexpr const char* kLanguage = "language";
    static constexpr const char* kResultLevel = "result_level";
    static constexpr const char* kSpeechTimeout = "speech_timeout";
    static constexpr const char* kSampleRate = "sample_rate";
    static constexpr const char* kTextEncoding = "text_encoding";
    static constexpr const char* kResultType = "result_type";

    static SpeechEvaluator& sharedInstance();

    // An empty value removes the parameter.
    void setParameter(const std::string& key, const std::string& value);
    // The empty text when the parameter is not set.
    std::string parameterForKey(const std::string& key) const;

    const CallLog& callLog() const { return callLog_; }

  private:
    SpeechEvaluator() = default;

    mutable std::mutex mutex_;
    std::map<std::string, std::string> parameters_;
    CallLog callLog_{"SpeechEvaluator"};
};

}  // namespace parlivo
