#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "voice/ModelScore.h"
#include "voice/result/EvalResult.h"

namespace parlivo {

// How a reading's scores look on a sentence row and a best-score row.

// A score out of 100 from a total of 0 to 5: times 20, cut toward zero (2.995 gives 59). A value
// that is no number, or far out of range, from a result read from outside gives 0 or the bound.
std::int32_t scoreOfTotal(float total);
// Red up to 59, blue from 60 to 79, green (78, 168, 123) from 80.
ui::Color colorOfScore(std::int32_t score);

// The words of the first sentence of a result with their totals; none without one.
std::vector<ModelScore::WordScore> wordScoresOfResult(const EvalResult& result);

// The text with each scored word in its score's colour. Silence and noise ("sil", "fil") are
// left out. Each word is searched for without regard to case from the search start to the end
// of the text, and the start then grows by the word's length, not to where the word was found,
// so a repeated short word may colour an earlier occurrence. A word not found, or a start past
// the end, colours nothing more for that word.
ui::AttributedString coloredTextOfWords(const std::string& text,
                                        const std::vector<ModelScore::WordScore>& words);

}  // namespace parlivo
