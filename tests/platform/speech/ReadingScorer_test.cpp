// The scorer's rule on small recordings written frame by frame, and the XML it is written in.
#include "platform/speech/ReadingScorer.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/speech/ReadingResultXml.h"
#include "platform/speech/SpeechFrames.h"
#include "platform/xml/XmlDocument.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Frames written as text: "#" voiced, "." not.
std::vector<bool> frames(const std::string& pattern) {
    std::vector<bool> voiced;
    for (const char frame : pattern) {
        voiced.push_back(frame == '#');
    }
    return voiced;
}

TEST(ReadingScorerTest, ReferenceWordsLoseOnlyThePunctuationAroundThem) {
    const struct {
        const char* reference;
        std::vector<std::string> words;
    } cases[] = {
        {"Good morning, Tom!", {"Good", "morning", "Tom"}},
        {"  \"Tom's\"\tbook\u3000(red)\r\n", {"Tom's", "book", "red"}},
        {"a well-known 2nd try -- ... !", {"a", "well-known", "2nd", "try"}},
        {"\u4f60\u597d\uff0c\u4e16\u754c\u3002", {"\u4f60\u597d\uff0c\u4e16\u754c"}},
        {"", {}},
        {" ?! ", {}},
    };
    for (const auto& [reference, words] : cases) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(referenceWords(reference), words);
    }
}

// Speech runs from the first voiced frame to the last, and silence outside it costs nothing. In
// "Hello, you!" the 8 frames are split 5 to 3; the second word has ".##", two voiced of three, and
// scores 5 * 2 / 3. For "a bcdefgh" two frames are shared by 8 letters, so the first word's part
// is a quarter of a frame, which comes to none and scores 0.
TEST(ReadingScorerTest, TheSpeechIsSharedByLettersAndEachWordScoresItsVoicedShare) {
    struct Expected {
        std::size_t begin;
        std::size_t end;
        float score;
    };
    const struct {
        const char* name;
        const char* reference;
        std::string frames;
        std::vector<Expected> words;
        float total;
    } cases[] = {
        {"one word, all voiced", "Hi", "..####..", {{2, 6, 5}}, 5},
        // 8 frames of speech for 5 letters and 3.
        {"shared by letters",
         "Hello, you!",
         "#####.##",
         {{0, 5, 5}, {5, 8, 5 * 2 / 3.0f}},
         (5 + 10 / 3.0f) / 2},
        {"a word with no voiced frame",
         "ab cd ef",
         "..##..##..",
         {{2, 4, 5}, {4, 6, 0}, {6, 8, 5}},
         10 / 3.0f},
        {"a part too short to hold a frame", "a bcdefgh", "##", {{0, 0, 0}, {0, 2, 5}}, 2.5f},
        {"nothing voiced", "Hi there", "......", {{6, 6, 0}, {6, 6, 0}}, 0},
    };
    for (const auto& [name, reference, pattern, expected, total] : cases) {
        SCOPED_TRACE(name);
        const auto reading = scoreReading(reference, frames(pattern));
        EXPECT_EQ(reading.reference, reference);
        EXPECT_EQ(reading.frameCount, pattern.size());
        ASSERT_EQ(reading.words.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // With nothing voiced, each word begins and ends at the frame count, here 6, an empty
            // range at the end of the recording.
            EXPECT_EQ(reading.words[i].begin, expected[i].begin) << i;
            EXPECT_EQ(reading.words[i].end, expected[i].end) << i;
            EXPECT_FLOAT_EQ(reading.words[i].score, expected[i].score) << i;
        }
        // The total is the plain mean of the words, whatever their length: 5 and 0 make 2.5 in the
        // row with one letter against seven.
        EXPECT_FLOAT_EQ(reading.total, total);
        EXPECT_EQ(reading.rejected, pattern.find('#') == std::string::npos);
    }
}

TEST(ReadingScorerTest, FramesAreVoicedFromMinus30DecibelsAndALastShortFrameCounts) {
    EXPECT_EQ(soundLevel(nullptr, 0), 0);
    const std::vector<std::int16_t> fullScale(320, 32767);
    // 30 dB below full scale is a factor of about 31.6, and 32767 / 31.6 is about 1036, so 1037
    // and 1035 lie just either side of the threshold.
    const std::vector<std::int16_t> threshold(320, 1037);  // just over -30 dB of full scale
    const std::vector<std::int16_t> below(320, 1035);
    EXPECT_EQ(soundLevel(fullScale.data(), fullScale.size()), 29);
    EXPECT_EQ(soundLevel(threshold.data(), threshold.size()), kSpeechLevel);
    EXPECT_EQ(soundLevel(below.data(), below.size()), kSpeechLevel - 1);

    VoicedFrames voiced;
    // A frame takes 320 samples, so 300 complete none and are kept for the next call.
    EXPECT_FALSE(voiced.add(std::vector<std::int16_t>(300, 0)));
    std::vector<std::int16_t> more(20, 0);
    // The 20 zeros fill up the first frame, which is silent. Then come 320 loud samples for the
    // second and 10 left over, which count as a frame only when finish is called.
    more.resize(20 + 320 + 10, 5000);
    EXPECT_TRUE(voiced.add(more)) << "the second frame";
    EXPECT_TRUE(voiced.finish()) << "10 samples of a third";
    EXPECT_THAT(voiced.voiced(), ElementsAre(false, true, true));
}

TEST(ReadingScorerTest, TheResultXmlKeepsTheReferenceAsItWasAndCarriesEveryWord) {
    // An XML parser turns a bare line break or tab in an attribute into a space, so they survive
    // only if written as character references. The control character \x01 can't stand in XML 1.0
    // in either form and comes back as U+FFFD.
    const std::string reference = "Say \"hi\" & <go>\r\n\tnow\x01";
    const auto document =
        XmlDocument::fromText(readingResultXml(scoreReading(reference, frames("..##..##.."))));
    ASSERT_TRUE(document);
    const auto chapter = document->rootElement()
                             .firstChild("read_sentence")
                             ->firstChild("rec_paper")
                             ->firstChild("read_chapter");
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->attribute("content"), "Say \"hi\" & <go>\r\n\tnow\uFFFD");
    EXPECT_EQ(chapter->attribute("is_rejected"), "false");
    // Each of the 10 frames counts as two units of 10 ms.
    EXPECT_EQ(chapter->attribute("end_pos"), "20") << "in 10 ms";
    std::vector<std::string> words;
    for (const auto& word : chapter->firstChild("sentence")->children("word")) {
        words.push_back(word.attribute("content").value_or("?") + " " +
                        word.attribute("beg_pos").value_or("?") + "-" +
                        word.attribute("end_pos").value_or("?"));
    }
    // Speech fills frames 2 to 8 and is shared by 10 letters, each limit rounded down: "Say" ends
    // at 2 + 6 * 3 / 10 = 3.8, so at frame 3, written as 6. The lone "&" is no word, and the
    // silence before and after the speech becomes a "sil" entry.
    EXPECT_THAT(words,
                ElementsAreArray({"sil 0-4", "Say 4-6", "hi 6-10", "go 10-12", "now 12-16", "sil 16-20"}));
}

}  // namespace
}  // namespace parlivo
