/*
 * Keeps the engine's log settings and application id in one shared instance and records the calls
 * that change them. One mutex guards the fields, and the call log is written before it is taken.
 * Being created means no more than holding a non-empty id. SpeechEvaluator reads the log folder
 * when it starts an evaluation, so a change does not move a recording already under way.
 */
#include "platform/speech/SpeechEngine.h"

#include <vector>

#include "platform/core/SingleInstance.h"
#include "platform/core/TextOccurrences.h"

namespace parlivo {

namespace {

const char* logLevelName(SpeechEngine::LogLevel level) {
    switch (level) {
        case SpeechEngine::LogLevel::None:
            return "none";
        case SpeechEngine::LogLevel::Normal:
            return "normal";
        case SpeechEngine::LogLevel::Detail:
            return "detail";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "unknown";
}

}  // namespace

SpeechEngine& SpeechEngine::shared() {
    return *SingleInstance<SpeechEngine>::get(
        [] { return std::shared_ptr<SpeechEngine>(new SpeechEngine()); });
}

void SpeechEngine::setLogLevel(LogLevel level) {
    callLog_.record("setLogLevel", {logLevelName(level)});
    std::lock_guard lock(mutex_);
    logLevel_ = level;
}

void SpeechEngine::setShowConsoleLog(bool show) {
    callLog_.record("setShowConsoleLog", {show ? "YES" : "NO"});
    std::lock_guard lock(mutex_);
    showConsoleLog_ = show;
}

void SpeechEngine::setLogFolder(const std::string& folder) {
    callLog_.record("setLogFolder", {folder});
    std::lock_guard lock(mutex_);
    logFolder_ = folder;
}

SpeechEngine::LogLevel SpeechEngine::logLevel() const {
    std::lock_guard lock(mutex_);
    return logLevel_;
}

bool SpeechEngine::showsConsoleLog() const {
    std::lock_guard lock(mutex_);
    return showConsoleLog_;
}

std::string SpeechEngine::logFolder() const {
    std::lock_guard lock(mutex_);
    return logFolder_;
}

bool SpeechEngine::create(const std::string& parameters) {
    std::vector<std::string> keys;
    std::string appId;
    for (const auto& pair : text::componentsSeparatedByString(parameters, ",")) {
        const auto equals = pair.find('=');
        // Without an "=", equals is npos and the whole piece becomes the key.
        const std::string key = pair.substr(0, equals);
        keys.push_back(key);
        if (key == "appid" && equals != std::string::npos) {
            // The cut is at the first "=", so the value may contain more of them. When "appid" is
            // given twice, the last one wins.
            appId = pair.substr(equals + 1);
        }
    }
    callLog_.record("create", keys);
    std::lock_guard lock(mutex_);
    // Stored even when empty, so a call without an id undoes an earlier creation.
    appId_ = appId;
    return !appId_.empty();
}

bool SpeechEngine::isCreated() const {
    std::lock_guard lock(mutex_);
    return !appId_.empty();
}

std::string SpeechEngine::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

}  // namespace parlivo
