/*
 * Translates the evaluator's codes and symbols into readable text and lays out the details of a
 * reading. The two formatDetails methods walk from sentences through words and syllables to
 * phones, passing contents through translateContentInfo first so that silence and noise can be
 * recognised by their translated names. The Chinese layout shows durations and symbols, the other
 * one read errors, word scores and standard phonetic symbols. An absent level ends the walk at
 * that point, and formatted supplies a visible placeholder for missing values.
 */
#include "voice/result/EvalResultTools.h"

#include <map>
#include <string_view>

#include "platform/core/Text.h"

namespace parlivo {
namespace {

bool isSilenceOrNoise(const std::string& translatedContent) {
    // Expects the output of translateContentInfo: a raw "sil" or "fil" is not recognised here. The
    // two names must stay identical to the ones that method returns.
    return translatedContent == "噪音" || translatedContent == "静音";
}

}  // namespace

std::string EvalResultTools::toStdSymbol(const std::string& symbol) {
    // Built once, on the first call. The views point at string literals, which live as long as the
    // program, so nothing is copied into the table.
    static const std::map<std::string_view, std::string_view> kSymbols{// vowels
                                                                       {"aa", "ɑ:"},
                                                                       {"oo", "ɔ"},
                                                                       {"ae", "æ"},
                                                                       {"ah", "ʌ"},
                                                                       {"ao", "ɔ:"},
                                                                       {"aw", "aʊ"},
                                                                       {"ax", "ə"},
                                                                       {"ay", "aɪ"},
                                                                       {"eh", "e"},
                                                                       {"er", "ə:"},
                                                                       {"ey", "eɪ"},
                                                                       {"ih", "ɪ"},
                                                                       {"iy", "i:"},
                                                                       {"ow", "əʊ"},
                                                                       {"oy", "ɔɪ"},
                                                                       {"uh", "ʊ"},
                                                                       {"uw", "ʊ:"},
                                                                       {"ar", "eə"},
                                                                       {"ir", "iə"},
                                                                       {"ur", "ʊə"},
                                                                       // consonants written otherwise
                                                                       {"ch", "tʃ"},
                                                                       {"dh", "ð"},
                                                                       {"hh", "h"},
                                                                       {"jh", "dʒ"},
                                                                       {"ng", "ŋ"},
                                                                       {"sh", "ʃ"},
                                                                       {"th", "θ"},
                                                                       {"zh", "ʒ"},
                                                                       {"y", "j"},
                                                                       // consonants written alike
                                                                       {"d", "d"},
                                                                       {"k", "k"},
                                                                       {"l", "l"},
                                                                       {"m", "m"},
                                                                       {"n", "n"},
                                                                       {"b", "b"},
                                                                       {"f", "f"},
                                                                       {"g", "g"},
                                                                       {"p", "p"},
                                                                       {"r", "r"},
                                                                       {"s", "s"},
                                                                       {"t", "t"},
                                                                       {"v", "v"},
                                                                       {"w", "w"},
                                                                       {"z", "z"},
                                                                       {"tr", "tr"},
                                                                       {"dr", "dr"},
                                                                       {"ts", "ts"},
                                                                       {"dz", "dz"}};
    // The whole symbol must match in lower case, so "AA" or "aa1" comes back unchanged.
    // EvalResult's syllable conversion relies on this for pieces that are not phones, such as
    // "sil".
    const auto found = kSymbols.find(symbol);
    return found == kSymbols.end() ? symbol : std::string(found->second);
}

std::optional<std::string> EvalResultTools::translateDpMessageInfo(std::int32_t dpMessage) {
    // The code is compared as a whole, not bit by bit: 16 is a skipped word, but 48, which is 16 +
    // 32, has no translation and shows as "(null)" in the details.
    switch (dpMessage) {
        case 0:
            return "正常";
        case 16:
            return "漏读";
        case 32:
            return "增读";
        case 64:
            return "回读";
        case 128:
            return "替换";
        default:
            return std::nullopt;
    }
}

std::string EvalResultTools::translateContentInfo(const std::string& content) {
    // Both silence spellings give one name, so callers need a single comparison. Other contents,
    // the empty text included, pass through unchanged.
    if (content == "sil" || content == "silv") {
        return "静音";
    }
    if (content == "fil") {
        return "噪音";
    }
    return content;
}

std::optional<std::string> EvalResultTools::formatDetailsForLanguageCN(
    const std::optional<std::vector<EvalResultSentence>>& sentences) {
    // Absent sentences stay distinct from an empty list: the first prints as "(null)" in the
    // reading's form, the second as nothing.
    if (!sentences) {
        return std::nullopt;
    }
    std::string details;
    for (const EvalResultSentence& sentence : *sentences) {
        if (!sentence.words) {
            continue;
        }
        for (const EvalResultWord& word : *sentence.words) {
            // Translation has to come before the test, which knows only the translated names.
            const std::string wordContent = translateContentInfo(word.content);
            if (isSilenceOrNoise(wordContent)) {
                continue;
            }
            // A word "你" with symbol "ni3" and a time_len of 20 adds "词语[你] ni3  时长：20". The
            // temporaries behind c_str() live until the end of the full statement, so the pointers
            // hold during the call.
            details += text::format("\n词语[%s] %s  时长：%d", formatted(wordContent).c_str(),
                                    formatted(word.symbol).c_str(), word.time_len);
            // A word without syllables ends here, without the line feed that closes a word with
            // syllables.
            if (!word.sylls) {
                continue;
            }
            for (const EvalResultSyll& syll : *word.sylls) {
                const std::string syllContent = translateContentInfo(syll.content);
                // Skipping a silent syllable leaves out its phones as well.
                if (isSilenceOrNoise(syllContent)) {
                    continue;
                }
                details += text::format("\n└音节[%s] %s  时长：%d", formatted(syllContent).c_str(),
                                        formatted(syll.symbol).c_str(), syll.time_len);
                if (!syll.phones) {
                    continue;
                }
                for (const EvalResultPhone& phone : *syll.phones) {
                    // Phones are not filtered: silence or noise at this level is printed under its
                    // translated name.
                    details +=
                        text::format("\n\t└音素[%s] 时长：%d 朗读：%s",
                                     formatted(translateContentInfo(phone.content)).c_str(), phone.time_len,
                                     formatted(translateDpMessageInfo(phone.dp_message)).c_str());
                }
            }
            details += "\n";
        }
    }
    return details;
}

std::optional<std::string> EvalResultTools::formatDetailsForLanguageEN(
    const std::optional<std::vector<EvalResultSentence>>& sentences) {
    if (!sentences) {
        return std::nullopt;
    }
    std::string details;
    for (const EvalResultSentence& sentence : *sentences) {
        // Unlike the Chinese layout, this one tests the sentence's own content too, so a sentence
        // marked as silence or noise drops all its words.
        if (!sentence.words || isSilenceOrNoise(translateContentInfo(sentence.content))) {
            continue;
        }
        for (const EvalResultWord& word : *sentence.words) {
            const std::string wordContent = translateContentInfo(word.content);
            if (isSilenceOrNoise(wordContent)) {
                continue;
            }
            // A word "cat" with code 0 and score 4.5 adds "单词[cat] 朗读：正常  得分：4.500000". The cast
            // spells out the double that "%f" reads.
            details += text::format("\n单词[%s] 朗读：%s  得分：%f", formatted(wordContent).c_str(),
                                    formatted(translateDpMessageInfo(word.dp_message)).c_str(),
                                    static_cast<double>(word.total_score));
            if (word.sylls) {
                for (const EvalResultSyll& syll : *word.sylls) {
                    // The symbol is converted before it is translated. This works because "sil",
                    // "silv" and "fil" are not in the symbol table and so arrive unchanged. Such
                    // syllables are printed here rather than skipped.
                    details += text::format("\n└音节[%s] ",
                                            formatted(translateContentInfo(syll.getStdSymbol())).c_str());
                    if (!syll.phones) {
                        continue;
                    }
                    for (const EvalResultPhone& phone : *syll.phones) {
                        details += text::format("\n\t└音素[%s] 朗读：%s",
                                                formatted(translateContentInfo(phone.getStdSymbol())).c_str(),
                                                formatted(translateDpMessageInfo(phone.dp_message)).c_str());
                    }
                }
            }
            // Added for each printed word, with or without syllables, so a blank line separates it
            // from the next.
            details += "\n";
        }
    }
    return details;
}

std::string EvalResultTools::formatted(const std::optional<std::string>& text) {
    // Only absence gives the placeholder; a present but empty text stays empty. That is how an
    // empty details text differs from an absent one.
    return text ? *text : "(null)";
}

std::string EvalResultTools::formatted(const std::string& text) {
    // For plain strings emptiness is the only sign of a missing attribute, so it gives the
    // placeholder here. Passing a string where an optional was meant, or the reverse, therefore
    // changes what an empty value prints.
    return text.empty() ? "(null)" : text;
}

}  // namespace parlivo
