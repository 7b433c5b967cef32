// The colours of a reading's scores: the badge's colour by score, and the words of a sentence
// in their scores' colours.
#include "voice/WordScoreColors.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Text.h"

namespace parlivo {
namespace {

using WordScore = ModelScore::WordScore;

// The case table fixes the bounds: up to 59 is red, 60 to 79 is blue, and 80 and above is green.
const ui::Color kRed = ui::Color::redColor();
const ui::Color kBlue = ui::Color::blueColor();
const ui::Color kGreen = ui::Color::colorWithRed_green_blue_alpha(78 / 255.0, 168 / 255.0, 123 / 255.0, 1);

// Each coloured stretch as its text and colour, in order.
struct Stretch {
    std::string text;
    ui::Color color;
    bool operator==(const Stretch&) const = default;
};

void PrintTo(const Stretch& stretch, std::ostream* out) {
    *out << "{\"" << stretch.text << "\", " << stretch.color.hexString() << "}";
}

// Runs without a foreground colour are plain text and are skipped. The ranges count UTF-16 units,
// so the text is cut in those units; cutting by bytes would split an emoji or Chinese characters.
std::vector<Stretch> colouredStretches(const ui::AttributedString& text) {
    std::vector<Stretch> stretches;
    for (const auto& run : text.runs()) {
        if (run.attributes.foregroundColor) {
            stretches.push_back({text::utf16Substring(text.string(), run.range.location, run.range.length),
                                 *run.attributes.foregroundColor});
        }
    }
    return stretches;
}

// A total is multiplied by 20 to give the score: 3.995 becomes 79.9 and is cut to 79, which stays
// blue, while 4.0 becomes 80 and turns green.
TEST(WordScoreColorsTest, ScoresAreCutTowardZeroAndColouredByBounds) {
    struct Case {
        float total;
        std::int32_t score;
        ui::Color color;
    };
    for (const auto& [total, score, color] : {
             Case{2.995F, 59, kRed},  // 59.9 is cut, not rounded
             Case{3.0F, 60, kBlue},
             Case{3.995F, 79, kBlue},
             Case{4.0F, 80, kGreen},
             Case{5.0F, 100, kGreen},
             Case{0.0F, 0, kRed},
         }) {
        SCOPED_TRACE(total);
        EXPECT_EQ(scoreOfTotal(total), score);
        EXPECT_EQ(colorOfScore(scoreOfTotal(total)), color);
    }
    // A total from outside that is no number or huge gives a bounded score, never an overflow.
    EXPECT_EQ(scoreOfTotal(std::numeric_limits<float>::quiet_NaN()), 0);
    // The limit of one thousand million fits a 32-bit integer; converting an infinite float
    // directly would be undefined.
    EXPECT_EQ(scoreOfTotal(std::numeric_limits<float>::infinity()), 1'000'000'000);
    EXPECT_EQ(scoreOfTotal(-std::numeric_limits<float>::infinity()), -1'000'000'000);
}

TEST(WordScoreColorsTest, WordsTakeTheirScoresColoursWhereTheSearchFindsThem) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<WordScore> words;
        std::vector<Stretch> coloured;
    };
    // The marks "sil" and "fil" are matched with their case and do not move the search start. In
    // the first case "Sil" is therefore still found at 0 and coloured by its own 4. The start then
    // becomes 3, "said" is found at 4, the start moves to 7, and "good" is found at 9. An unknown
    // word such as "xyz" does move the start, by 3.
    const std::vector<Case> cases = {
        {"case is ignored; silence and noise are never coloured",
         "Sil said good Morning",
         {{"sil", 1}, {"Sil", 4}, {"fil", 1}, {"said", 3.2F}, {"GOOD", 2.995F}, {"morning", 4.2F}},
         {{"Sil", kGreen}, {"said", kBlue}, {"good", kRed}, {"Morning", kGreen}}},
        // The search start grows by the words' lengths, not their places: the second "it"
        // starts at 7, where the first "it" is, and colours it again; its own stays plain.
        {"a repeated short word colours the earlier occurrence",
         "I like it, it is fine",
         {{"I", 4}, {"like", 4}, {"it", 1}, {"it", 4.5F}},
         {{"I", kGreen}, {"like", kGreen}, {"it", kGreen}}},
        {"a word not found colours nothing and the next still counts from its length",
         "well, good morning",
         {{"xyz", 1}, {"good", 4}, {"morning", 3}},
         {{"good", kGreen}, {"morning", kBlue}}},
        {"a start past the end colours nothing more", "Hi", {{"Hello", 4}, {"there", 4}, {"Hi", 4}}, {}},
        {"UTF-16 units: a word after an emoji and Chinese text",
         "😀 你好 good",
         {{"😀", 1}, {"你好", 3}, {"good", 4}},
         {{"😀", kRed}, {"你好", kBlue}, {"good", kGreen}}},
        {"empty text and empty words", "", {{"", 4}, {"a", 4}}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto coloured = coloredTextOfWords(test.text, test.words);
        // Colouring only adds attributes; the text has to come back unchanged, even when no word
        // was found.
        EXPECT_EQ(coloured.string(), test.text);
        EXPECT_EQ(colouredStretches(coloured), test.coloured);
    }
}

TEST(WordScoreColorsTest, AResultGivesItsFirstSentencesWords) {
    EvalResultReadSentence result;
    EXPECT_TRUE(wordScoresOfResult(result).empty());
    // The list of sentences is optional, so absent and present but empty are separate states; both
    // must give no words.
    result.sentences.emplace();
    EXPECT_TRUE(wordScoresOfResult(result).empty());
    // The second word gets no score on purpose: it is expected to come out as 0 and still be
    // listed, since "sil" is not filtered at this stage.
    EvalResultSentence first;
    first.words = std::vector<EvalResultWord>(2);
    (*first.words)[0].content = "good";
    (*first.words)[0].total_score = 4;
    (*first.words)[1].content = "sil";
    // Present only to show that words after the first sentence are left out of the result.
    EvalResultSentence second;
    second.words = std::vector<EvalResultWord>(1);
    (*second.words)[0].content = "later";
    result.sentences->push_back(first);
    result.sentences->push_back(second);
    EXPECT_EQ(wordScoresOfResult(result), (std::vector<WordScore>{{"good", 4}, {"sil", 0}}));
}

}  // namespace
}  // namespace parlivo
