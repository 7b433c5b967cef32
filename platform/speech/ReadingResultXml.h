#pragma once

#include <string>

#include "platform/speech/ReadingScorer.h"

namespace parlivo {

// The result XML of a scored reading, in the evaluation service's form: "xml_result" around a
// "read_sentence" (language "en") whose "rec_paper" holds a "read_chapter" with the totals and
// one "sentence" with a "word" per reference word, a "sil" before and after them. Positions and
// durations count 10 ms; scores are written with six decimals in the C locale. The declaration
// names no encoding: whoever reads the bytes decodes them first by the result encoding.
std::string readingResultXml(const ScoredReading& reading);

}  // namespace parlivo
