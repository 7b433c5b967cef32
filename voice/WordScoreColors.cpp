/*
 * Turns the word totals of a result into coloured text. wordScoresOfResult collects the words, and
 * coloredTextOfWords finds each in the sentence and colours it through scoreOfTotal and
 * colorOfScore.
 */
#include "voice/WordScoreColors.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Text.h"
#include "platform/core/TextOccurrences.h"

namespace parlivo {

std::int32_t scoreOfTotal(float total) {
    const double score = static_cast<double>(total) * 20;
    // Tested before the clamp, which would let NaN through to an integer cast with undefined
    // behaviour. Infinities are clamped to the bound, which fits in 32 bits.
    if (std::isnan(score)) {
        return 0;
    }
    constexpr double kBound = 1'000'000'000;
    return static_cast<std::int32_t>(std::clamp(score, -kBound, kBound));
}

ui::Color colorOfScore(std::int32_t score) {
    if (score <= 59) {
        return ui::Color::redColor();
    }
    if (score < 80) {
        return ui::Color::blueColor();
    }
    return ui::Color::colorWithRed_green_blue_alpha(78 / 255.0, 168 / 255.0, 123 / 255.0, 1);
}

std::vector<ModelScore::WordScore> wordScoresOfResult(const EvalResult& result) {
    std::vector<ModelScore::WordScore> words;
    if (!result.sentences || result.sentences->empty() || !result.sentences->front().words) {
        return words;
    }
    for (const auto& word : *result.sentences->front().words) {
        words.push_back({word.content, word.total_score});
    }
    return words;
}

ui::AttributedString coloredTextOfWords(const std::string& text,
                                        const std::vector<ModelScore::WordScore>& words) {
    ui::AttributedString colored(text);
    std::size_t searchStart = 0;
    for (const auto& word : words) {
        if (word.content == "fil" || word.content == "sil") {
            continue;
        }
        if (const auto found = text::caseInsensitiveRangeOf(text, word.content, searchStart)) {
            ui::TextAttributes attributes;
            attributes.foregroundColor = colorOfScore(scoreOfTotal(word.total_score));
            colored.addAttributes(attributes, {found->location, found->length});
        }
        // Counts word lengths but no spaces, so the start tends to lag behind the words. For "a
        // cat" it is 1 after "a", and "cat" is then found at 2.
        searchStart += text::utf16Length(word.content);
    }
    return colored;
}

}  // namespace parlivo
