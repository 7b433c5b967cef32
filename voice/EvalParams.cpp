/*
 * Saves, loads and prints the evaluation parameters by walking one table of fields. The user
 * defaults use every entry under its own name, while toString uses just those with an evaluator
 * key. An empty string stands for an absent value throughout, so a field cleared before saving
 * loads as empty and not as its default.
 */
#include "voice/EvalParams.h"

#include <array>

#include "platform/core/UserDefaults.h"
#include "platform/core/Value.h"
#include "platform/speech/SpeechEvaluator.h"

namespace parlivo {

namespace {

constexpr const char* kUserDefaultsKey = "EvalParams";

// The member pointer lets one loop read or write any field. A parameter without an entry in
// kFields would be neither stored nor sent.
struct Field {
    const char* name;
    std::string EvalParams::*member;
    const char* evaluatorKey;  // null for the display names
};

constexpr std::array<Field, 8> kFields{{
    {"language", &EvalParams::language, SpeechEvaluator::kLanguage},
    {"languageShow", &EvalParams::languageShow, nullptr},
    {"category", &EvalParams::category, SpeechEvaluator::kCategory},
    {"categoryShow", &EvalParams::categoryShow, nullptr},
    {"rstLevel", &EvalParams::rstLevel, SpeechEvaluator::kResultLevel},
    {"bos", &EvalParams::bos, SpeechEvaluator::kVadBos},
    {"eos", &EvalParams::eos, SpeechEvaluator::kVadEos},
    {"timeout", &EvalParams::timeout, SpeechEvaluator::kSpeechTimeout},
}};

}  // namespace

void EvalParams::setDefaultParams() {
    language = "en_us";
    languageShow = "英语";
    category = "read_sentence";
    categoryShow = "句子";
    rstLevel = "complete";
    bos = "5000";
    eos = "2200";
    timeout = "-1";
}

void EvalParams::toUserDefaults() const {
    Value stored = Value::object();
    for (const auto& field : kFields) {
        if (!(this->*field.member).empty()) {
            stored[field.name] = this->*field.member;
        }
    }
    UserDefaults::standardUserDefaults().setObject(kUserDefaultsKey, std::move(stored));
}

EvalParams EvalParams::fromUserDefaults() {
    EvalParams params;
    params.setDefaultParams();
    const Value stored = UserDefaults::standardUserDefaults().objectForKey(kUserDefaultsKey);
    // With no dictionary stored, the defaults stand as a whole.
    if (!stored.is_object()) {
        return params;
    }
    for (const auto& field : kFields) {
        const auto found = stored.find(field.name);
        // Once a dictionary exists, a missing or null key empties the field, overriding the
        // default set above.
        const bool absent = found == stored.end() || found->is_null();
        params.*field.member = absent ? std::string() : valueDescription(*found);
    }
    return params;
}

std::string EvalParams::toString() const {
    std::string text;
    for (const auto& field : kFields) {
        const std::string& value = this->*field.member;
        if (field.evaluatorKey != nullptr && !value.empty()) {
            // Each pair brings its own leading comma, so the text can be appended to other
            // parameters. Pairs follow the order of kFields.
            text += std::string(",") + field.evaluatorKey + "=" + value;
        }
    }
    return text;
}

}  // namespace parlivo
