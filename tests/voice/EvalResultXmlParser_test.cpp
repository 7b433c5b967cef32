/*
 * Checks the reader of the speech evaluator's XML results, from what it tells its delegate down to
 * the text forms of a result. A recording delegate keeps the calls in order along with the last
 * result or error, so a test can check both how often the reader reported and what it handed over.
 * A fresh parser serves a reading unless a test passes its own, as the one about absent text does
 * to see what is remembered. The last test needs no XML and covers the symbol, code and content
 * lookups alone.
 */
#include "voice/result/EvalResultXmlParser.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/speech/EvalResultFixtures.h"
#include "voice/result/EvalResultTools.h"

namespace parlivo {
namespace {

using testing::evalResultFixture;

// What a reader told its delegate.
struct Reading {
    // In the order received; an empty list means that the delegate was never called.
    std::vector<std::string> calls;  // "result", or "error <domain>"
    std::shared_ptr<EvalResult> result;
    std::optional<XmlParseError> error;
};

// Adds to the calls rather than replacing them, so a second report or a result after an error
// would show up in the comparison.
class RecordingDelegate : public EvalResultXmlParserDelegate {
  public:
    void onEvalResultXmlParser_Error(EvalResultXmlParser&, const XmlParseError& error) override {
        reading.calls.push_back("error " + error.domain);
        reading.error = error;
    }
    void onEvalResultXmlParserResult(const std::shared_ptr<EvalResult>& result) override {
        reading.calls.push_back("result");
        reading.result = result;
    }
    Reading reading;
};

// Relies on the parser calling its delegate before parserXml returns, as the reading is copied out
// right after. The caller owns the parser and can read with it again; each reading gets a new
// delegate.
Reading read(EvalResultXmlParser& parser, const std::optional<std::string>& xml) {
    const auto delegate = std::make_shared<RecordingDelegate>();
    parser.setDelegate(delegate);
    parser.parserXml(xml);
    return delegate->reading;
}

Reading read(const std::optional<std::string>& xml) {
    EvalResultXmlParser parser;
    return read(parser, xml);
}

// The contents in list order, so a whole level can be compared at once and a failure prints the
// words.
std::vector<std::string> contents(const std::vector<EvalResultWord>& words) {
    std::vector<std::string> found;
    for (const auto& word : words) {
        found.push_back(word.content);
    }
    return found;
}

std::vector<std::string> contents(const std::vector<EvalResultSentence>& sentences) {
    std::vector<std::string> found;
    for (const auto& sentence : sentences) {
        found.push_back(sentence.content);
    }
    return found;
}

const std::vector<std::string> kResultOnly{"result"};

TEST(EvalResultXmlParserTest, ASentenceResultTakesItsTotalsFromTheChapterAndHoldsEveryLevel) {
    const Reading reading = read(evalResultFixture("read_sentence_en.xml"));
    ASSERT_EQ(reading.calls, kResultOnly);
    const auto* result = dynamic_cast<const EvalResultReadSentence*>(reading.result.get());
    ASSERT_NE(result, nullptr);  // one root, from the outer element, though "read_chapter" follows
    EXPECT_EQ(result->category, "read_sentence");
    EXPECT_EQ(result->language, "en");
    EXPECT_EQ(result->content, "Good morning!");
    // Compared exactly and as a float; the same digits as a double are a different value.
    EXPECT_EQ(result->total_score, 3.871426f);
    EXPECT_EQ(result->time_len, 156);
    EXPECT_EQ(result->end_pos, 156);
    EXPECT_EQ(result->except_info, "0");
    EXPECT_FALSE(result->is_rejected);

    ASSERT_TRUE(result->sentences);
    ASSERT_EQ(result->sentences->size(), 1u);
    const EvalResultSentence& sentence = result->sentences->front();
    // The count covers the two spoken words, while the list below has four entries because the
    // silences are kept in it.
    EXPECT_EQ(sentence.word_count, 2);
    ASSERT_TRUE(sentence.words);
    EXPECT_EQ(contents(*sentence.words), (std::vector<std::string>{"sil", "good", "morning", "sil"}));

    const EvalResultWord& morning = sentence.words->at(2);
    EXPECT_EQ(morning.total_score, 3.430352f);
    EXPECT_EQ(morning.global_index, 1);
    EXPECT_EQ(morning.symbol, "m ao r n ih ng");
    EXPECT_EQ(morning.beg_pos, 72);
    ASSERT_TRUE(morning.sylls);
    ASSERT_EQ(morning.sylls->size(), 2u);
    EXPECT_EQ(morning.sylls->at(1).content, "n ih ng");
    ASSERT_TRUE(morning.sylls->at(0).phones);
    const EvalResultPhone& replaced = morning.sylls->at(0).phones->at(1);
    EXPECT_EQ(replaced.content, "ao");
    // 128 is the code for a replaced phone, the one that the text form prints as "替换".
    EXPECT_EQ(replaced.dp_message, 128);
    EXPECT_EQ(replaced.time_len, 18);
}

TEST(EvalResultXmlParserTest, TextFormsInEnglishAndChineseAndOfAPlainResult) {
    // The English form shows standard symbols, such as "ʊ" for "uh", and gives words a score but
    // phones no duration.
    const std::string good =
        "\n单词[good] 朗读：正常  得分：4.312500"
        "\n└音节[gʊd] \n\t└音素[g] 朗读：正常\n\t└音素[ʊ] 朗读：正常\n\t└音素[d] 朗读：正常\n";
    const std::string morning =
        "\n单词[morning] 朗读：正常  得分：3.430352"
        "\n└音节[mɔ:] \n\t└音素[m] 朗读：正常\n\t└音素[ɔ:] 朗读：替换"
        "\n└音节[nɪŋ] \n\t└音素[n] 朗读：正常\n\t└音素[ɪ] 朗读：正常\n\t└音素[ŋ] 朗读：漏读\n";
    const Reading reading = read(evalResultFixture("read_sentence_en.xml"));
    ASSERT_TRUE(reading.result);
    EXPECT_EQ(reading.result->toString(),
              "[总体结果]\n评测内容：Good morning!\n总分：3.871426\n[朗读详情]：" + good + morning + "\n");

    // The same reading in the Chinese form: the duration, the raw symbols and every phone's time.
    reading.result->language = "cn";
    // The result was parsed as "en", so the form is picked from the language when toString is
    // called, not while reading. The times add up: 8, 14 and 10 for the phones of "good" make its
    // 32.
    EXPECT_EQ(
        reading.result->toString(),
        "[总体结果]\n评测内容：Good morning!\n朗读时长：156\n总分：3.871426\n[朗读详情]："
        "\n词语[good] g uh d  时长：32"
        "\n└音节[g uh d] g uh d  时长：32"
        "\n\t└音素[g] 时长：8 朗读：正常\n\t└音素[uh] 时长：14 朗读：正常\n\t└音素[d] 时长：10 朗读：正常\n"
        "\n词语[morning] m ao r n ih ng  时长：58"
        "\n└音节[m ao] m ao  时长：28"
        "\n\t└音素[m] 时长：10 朗读：正常\n\t└音素[ao] 时长：18 朗读：替换"
        "\n└音节[n ih ng] n ih ng  时长：30"
        "\n\t└音素[n] 时长：8 朗读：正常\n\t└音素[ih] 时长：10 朗读：正常\n\t└音素[ng] 时长：12 朗读：漏读\n"
        "\n");

    // A rejected reading leads with the rejection; noise and silence have no line.
    const Reading rejected = read(evalResultFixture("read_sentence_rejected.xml"));
    ASSERT_TRUE(rejected.result);
    EXPECT_TRUE(rejected.result->is_rejected);
    // An omitted word is still listed, with its score of 0, while the except_info code goes in
    // front of the usual parts.
    EXPECT_EQ(
        rejected.result->toString(),
        "检测到乱读，except_info:28676\n\n[总体结果]\n评测内容：Thank you.\n总分：0.402115\n[朗读详情]："
        "\n单词[thank] 朗读：漏读  得分：0.000000\n\n单词[you] 朗读：正常  得分：0.804230\n\n");

    const Reading plain = read(evalResultFixture("final_result.xml"));
    ASSERT_EQ(plain.calls, kResultOnly);
    // A plain result is a type of its own, with a return value and a one-line text form instead of
    // the sentence details.
    const auto* final = dynamic_cast<const EvalResultFinal*>(plain.result.get());
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->ret, 0);
    EXPECT_EQ(final->toString(), "返回值：0，总分：3.500000");
}

TEST(EvalResultXmlParserTest, ReadingEdgeCases) {
    struct Case {
        const char* name;
        std::string xml;
        std::vector<std::string> calls;
        // Left null where there is no result to look at or the calls say enough; otherwise it runs
        // once the calls have been compared.
        std::function<void(const EvalResult&)> check;
    };
    const std::vector<Case> cases{
        {"a word result is delivered when its inner category closes, with what was read so far",
         R"(<read_word lan="en"><rec_paper><read_word content="apple" total_score="4.2">)"
         R"(<sentence content="apple"><word content="apple"/></sentence></read_word>)"
         R"(<sentence content="late"/></rec_paper></read_word>)",
         kResultOnly,
         [](const EvalResult& result) {
             // The outer read_word sets the type, and the closing of the inner one ends the
             // reading, so the sentence "late" after it is missing below.
             EXPECT_NE(dynamic_cast<const EvalResultReadWord*>(&result), nullptr);
             EXPECT_EQ(result.category, "read_word");
             EXPECT_EQ(result.total_score, 4.2f);
             ASSERT_TRUE(result.sentences);
             EXPECT_EQ(contents(*result.sentences), std::vector<std::string>{"apple"});
         }},
        {"without \"lan\" the language is cn",
         R"(<read_sentence><rec_paper><read_chapter total_score="1"/></rec_paper></read_sentence>)",
         kResultOnly, [](const EvalResult& result) { EXPECT_EQ(result.language, "cn"); }},
        {"a syllable result is always cn",
         R"(<read_syllable lan="en"><rec_paper><read_syllable content="ma" time_len="30"/></rec_paper></read_syllable>)",
         kResultOnly,
         [](const EvalResult& result) {
             // The text says "en", but the language comes out as "cn", which also puts the
             // duration line into the text form.
             EXPECT_EQ(result.category, "read_syllable");
             EXPECT_EQ(result.language, "cn");
             EXPECT_EQ(result.content, "ma");
             EXPECT_EQ(result.toString(),
                       "[总体结果]\n评测内容：ma\n朗读时长：30\n总分：0.000000\n[朗读详情]：(null)\n");
         }},
        {"numbers and flags are read leniently",
         R"(<read_sentence lan="en"><rec_paper><read_chapter total_score=" 3.5points" time_len="12s" beg_pos="-4")"
         R"( end_pos="x" is_rejected="YES"/></rec_paper></read_sentence>)",
         kResultOnly,
         [](const EvalResult& result) {
             // Leading space is skipped and reading stops at the first character that doesn't fit:
             // " 3.5points" gives 3.5 and "12s" gives 12.
             EXPECT_EQ(result.total_score, 3.5f);
             EXPECT_EQ(result.time_len, 12);
             EXPECT_EQ(result.beg_pos, -4);
             EXPECT_EQ(result.end_pos, 0);
             EXPECT_TRUE(result.is_rejected);
         }},
        {"a word without a read-error text for its code",
         R"(<read_sentence lan="en"><sentence content="a"><word content="odd" dp_message="48" total_score="2"/>)"
         R"(</sentence></read_sentence>)",
         kResultOnly,
         [](const EvalResult& result) {
             // 48 has no text of its own, so "(null)" is printed for it; the result's own content
             // is absent too, as no chapter was read.
             EXPECT_EQ(result.toString(),
                       "[总体结果]\n评测内容：(null)\n总分：0.000000\n[朗读详情]：\n单词[odd] 朗读：(null)  "
                       "得分：2.000000\n\n");
         }},
        {"a reading of silence has empty details, not absent ones",
         R"(<read_sentence lan="en"><sentence content="hi"><word content="sil"/></sentence></read_sentence>)",
         kResultOnly,
         [](const EvalResult& result) {
             // The silence is in the list but has no line, so the details are an empty text.
             EXPECT_EQ(result.toString(), "[总体结果]\n评测内容：(null)\n总分：0.000000\n[朗读详情]：\n");
         }},
        {"elements before the result are lost, and its list of sentences stays absent",
         R"(<xml_result><sentence content="early"/><read_sentence lan="en"/></xml_result>)", kResultOnly,
         [](const EvalResult& result) {
             // The sentence came before any result existed to hold it, and it isn't kept for
             // later.
             EXPECT_FALSE(result.sentences);
             EXPECT_EQ(result.toString(),
                       "[总体结果]\n评测内容：(null)\n总分：0.000000\n[朗读详情]：(null)\n");
         }},
        {"an element nested in one of its own level replaces it; the outer one is closed with nothing",
         R"(<read_sentence lan="en"><sentence content="outer"><sentence content="inner"><word content="a">)"
         R"(<word content="b"/></word></sentence></sentence></read_sentence>)",
         kResultOnly,
         [](const EvalResult& result) {
             ASSERT_TRUE(result.sentences);
             // Opening "inner" takes the place of "outer", whose closing then finds nothing to
             // add; the words "a" and "b" go the same way, so both lists end with one entry.
             EXPECT_EQ(contents(*result.sentences), std::vector<std::string>{"inner"});
             ASSERT_TRUE(result.sentences->front().words);
             EXPECT_EQ(contents(*result.sentences->front().words), std::vector<std::string>{"b"});
         }},
        {"a return value belongs to a plain result only; a total element sets any result's",
         R"(<read_sentence lan="en"><ret value="7"/><total_score value="2.5"/></read_sentence>)", kResultOnly,
         [](const EvalResult& result) {
             // The return value is passed over without an error or a change of type, while the
             // total is taken.
             EXPECT_NE(dynamic_cast<const EvalResultReadSentence*>(&result), nullptr);
             EXPECT_EQ(result.total_score, 2.5f);
         }},
        {"a plain result", R"(<FinalResult><ret value="-3"/><total_score value="1.25"/></FinalResult>)",
         kResultOnly,
         [](const EvalResult& result) { EXPECT_EQ(result.toString(), "返回值：-3，总分：1.250000"); }},
        {"what follows the end of the reading is never read",
         R"(<xml_result><read_sentence lan="en" /><broken></xml_result>)", kResultOnly, nullptr},
        {"the decoded text is read as it is, whatever encoding its declaration names",
         "<?xml version=\"1.0\" encoding=\"GB18030\"?><read_sentence lan=\"en\"><rec_paper>"
         "<read_chapter content=\"I’m Li Ming.\"/></rec_paper></read_sentence>",
         kResultOnly, [](const EvalResult& result) { EXPECT_EQ(result.content, "I’m Li Ming."); }},
        {"text cut off before the reading ends",
         R"(<xml_result><read_sentence lan="en"><rec_paper><read_chapter total_score="4")",
         {"error XmlParserErrorDomain"},
         nullptr},
        {"no text at all", "", {"error XmlParserErrorDomain"}, nullptr},
        {"a well-formed text without a reading tells nothing",
         "<xml_result><rec_paper/></xml_result>",
         {},
         nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Reading reading = read(test.xml);
        EXPECT_EQ(reading.calls, test.calls);
        if (test.check) {
            // Stops the whole test if the result is missing, since the check takes a reference; an
            // assertion that fails inside a check leaves only that check.
            ASSERT_TRUE(reading.result);
            test.check(*reading.result);
        }
    }
}

TEST(EvalResultXmlParserTest, AnAbsentTextHandsOverTheResultAsItStands) {
    EvalResultXmlParser parser;
    // Absent is not the same as empty: an empty text is an error in the cases above, while this
    // one is reported as a result, here with nothing in it.
    const Reading first = read(parser, std::nullopt);
    EXPECT_EQ(first.calls, kResultOnly);
    EXPECT_FALSE(first.result);

    const Reading read1 = read(parser, evalResultFixture("final_result.xml"));
    ASSERT_TRUE(read1.result);
    const Reading again = read(parser, std::nullopt);
    EXPECT_EQ(again.calls, kResultOnly);
    // Shared pointers are compared, so this must be the very same object and not an equal copy.
    EXPECT_EQ(again.result, read1.result);
}

// A result nests a reading, a sentence, a word and a syllable around its phones.
std::string resultWithPhones(std::size_t phones) {
    std::string xml = R"(<read_sentence lan="en"><sentence><word><syll>)";
    for (std::size_t i = 0; i < phones; ++i) {
        xml += "<phone/>";
    }
    return xml + "</syll></word></sentence></read_sentence>";
}

TEST(EvalResultXmlParserTest, ATextTooLargeOrWithTooManyElementsIsRefused) {
    // The elements read_sentence, sentence, word and syll, as written by resultWithPhones; a
    // change there must change this number too, as they count towards the limit.
    constexpr std::size_t kAroundPhones = 4;
    const Reading atLimit = read(resultWithPhones(EvalResultXmlParser::kMaxElements - kAroundPhones));
    ASSERT_EQ(atLimit.calls, kResultOnly);
    EXPECT_EQ(atLimit.result->sentences->at(0).words->at(0).sylls->at(0).phones->size(),
              EvalResultXmlParser::kMaxElements - kAroundPhones);

    // One phone more and the text is refused as a whole: an error, and no result with the elements
    // read so far.
    const Reading overLimit = read(resultWithPhones(EvalResultXmlParser::kMaxElements - kAroundPhones + 1));
    EXPECT_EQ(overLimit.calls, (std::vector<std::string>{"error EvalResultXmlParserErrorDomain"}));
    EXPECT_EQ(overLimit.error->code, EvalResultXmlParser::kErrorTooManyElements);
    EXPECT_FALSE(overLimit.result);

    std::string large = resultWithPhones(1);
    // Spaces go in before the closing tag, inside the reading, and add bytes but no elements.
    // Their number is chosen to end one byte over the limit.
    large.insert(large.size() - std::string("</read_sentence>").size(),
                 std::string(EvalResultXmlParser::kMaxXmlBytes - large.size() + 1, ' '));
    ASSERT_EQ(large.size(), EvalResultXmlParser::kMaxXmlBytes + 1);
    const Reading tooLarge = read(large);
    EXPECT_EQ(tooLarge.calls, (std::vector<std::string>{"error EvalResultXmlParserErrorDomain"}));
    EXPECT_EQ(tooLarge.error->code, EvalResultXmlParser::kErrorTextTooLarge);
    // Removes one of those spaces, which brings the text to exactly kMaxXmlBytes, a size that is
    // accepted.
    large.erase(large.size() - std::string("</read_sentence>").size() - 1, 1);
    EXPECT_EQ(read(large).calls, kResultOnly);
}

TEST(EvalResultToolsTest, SymbolsCodesAndContents) {
    struct Symbol {
        std::string syllable;
        std::string standard;
    };
    // Symbols are translated one by one and joined without the spaces; an unknown one stays as it
    // is, so "ae xx t" gives "æxxt".
    for (const auto& [syllable, standard] : {Symbol{"ae t", "æt"}, Symbol{"ae xx t", "æxxt"},
                                             Symbol{"th ir", "θiə"}, Symbol{"y uw", "jʊ:"}, Symbol{"", ""}}) {
        EvalResultSyll syll;
        syll.content = syllable;
        EXPECT_EQ(syll.getStdSymbol(), standard) << syllable;
    }
    EvalResultPhone phone;
    phone.content = "zh";
    EXPECT_EQ(phone.getStdSymbol(), "ʒ");
    phone.content = "q";
    EXPECT_EQ(phone.getStdSymbol(), "q");

    EXPECT_EQ(EvalResultTools::translateDpMessageInfo(0), "正常");
    EXPECT_EQ(EvalResultTools::translateDpMessageInfo(16), "漏读");
    EXPECT_EQ(EvalResultTools::translateDpMessageInfo(32), "增读");
    EXPECT_EQ(EvalResultTools::translateDpMessageInfo(64), "回读");
    EXPECT_EQ(EvalResultTools::translateDpMessageInfo(128), "替换");
    // 48 is 16 + 32, two codes that have a text; their sum has none, so the codes are looked up as
    // whole values and not bit by bit.
    EXPECT_FALSE(EvalResultTools::translateDpMessageInfo(48));

    EXPECT_EQ(EvalResultTools::translateContentInfo("sil"), "静音");
    EXPECT_EQ(EvalResultTools::translateContentInfo("silv"), "静音");
    EXPECT_EQ(EvalResultTools::translateContentInfo("fil"), "噪音");
    // Starts like "sil" but isn't equal to it, so it comes back unchanged: the match is on the
    // whole text.
    EXPECT_EQ(EvalResultTools::translateContentInfo("silent"), "silent");

    // Absent in, absent out, which the result's text form prints as "(null)"; an empty list gives
    // an empty text instead.
    EXPECT_FALSE(EvalResultTools::formatDetailsForLanguageCN(std::nullopt));
    EXPECT_FALSE(EvalResultTools::formatDetailsForLanguageEN(std::nullopt));
    EXPECT_EQ(EvalResultTools::formatDetailsForLanguageEN(std::vector<EvalResultSentence>{}), "");
}

}  // namespace
}  // namespace parlivo
