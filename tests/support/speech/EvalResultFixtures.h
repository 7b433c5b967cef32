#pragma once

#include <string>

namespace parlivo::testing {

// The speech evaluator's result texts kept in the repository (testdata/evaluation/):
// "read_sentence_en.xml" (a scored English sentence: silence, "good", "morning" with a replaced
// and an omitted phone, silence), "read_sentence_rejected.xml" (a rejected reading with an
// omitted word and noise) and "final_result.xml" (a plain result). Throws for a missing file.
std::string evalResultFixture(const std::string& fileName);

}  // namespace parlivo::testing
