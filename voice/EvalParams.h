#pragma once

#include <string>

namespace parlivo {

// The read-aloud evaluation parameters, which the start-up hands to the shared evaluator. A new
// set is empty until setDefaultParams; an empty field counts as absent.
struct EvalParams {
    std::string language;
    std::string languageShow;  // display name only, never sent
    std::string category;
    std::string categoryShow;  // display name only, never sent
    std::string rstLevel;
    std::string bos;  // milliseconds the evaluator waits for speech to begin
    std::string eos;  // milliseconds of silence after speech that end the recording
    std::string timeout;

    bool operator==(const EvalParams&) const = default;

    void setDefaultParams();

    // The user-defaults key "EvalParams": a dictionary of the fields that are present, under
    // the fields' names.
    void toUserDefaults() const;
    // The defaults, each replaced by the stored dictionary's value when there is one: a key the
    // dictionary lacks leaves its field empty.
    static EvalParams fromUserDefaults();

    // ",key=value" for each of the six evaluator fields that is present, keyed by the
    // evaluator's parameter names; empty when none is.
    std::string toString() const;
};

}  // namespace parlivo
