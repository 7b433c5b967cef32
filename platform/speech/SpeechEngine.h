#pragma once

#include <mutex>
#include <string>

#include "platform/core/CallLog.h"

namespace parlivo {

// The speech service's engine: its log settings and its creation with the application's id.
// The evaluation itself is SpeechEvaluator's; nothing here reaches a network.
class SpeechEngine {
  public:
    enum class LogLevel { None, Normal, Detail };

    static SpeechEngine& shared();

    void setLogLevel(LogLevel level);
    void setShowConsoleLog(bool show);
    // Also the evaluator's work folder, where it writes its recordings.
    void setLogFolder(const std::string& folder);
    LogLevel logLevel() const;
    bool showsConsoleLog() const;
    std::string logFolder() const;

    // Creates the engine from "key=value" pairs joined by ",", such as "appid=0a1b2c3d". It
    // needs a non-empty "appid"; answers whether the engine was created. The log names only the
    // keys passed, never their values.
    bool create(const std::string& parameters);
    bool isCreated() const;
    std::string appId() const;

    const CallLog& callLog() const { return callLog_; }

  private:
    SpeechEngine() = default;

    mutable std::mutex mutex_;
    LogLevel logLevel_ = LogLevel::Normal;
    bool showConsoleLog_ = true;
    std::string logFolder_;
    std::string appId_;
    CallLog callLog_{"SpeechEngine"};
};

}  // namespace parlivo
