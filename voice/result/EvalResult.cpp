/*
 * Writes evaluation results as readable text and converts phone symbols for display. Sentence and
 * word readings choose their form by language, and both forms take their details from
 * EvalResultTools. Absent values reach the text as "(null)".
 */
#include "voice/result/EvalResult.h"

#include "platform/core/Text.h"
#include "voice/result/EvalResultTools.h"

namespace parlivo {
namespace {

std::string score(float value) {
    // Six decimals are printed, so 4.5 becomes "4.500000".
    return text::format("%f", static_cast<double>(value));
}

// The form of a reading in Chinese: with its duration and the Chinese details.
std::string chineseForm(const EvalResult& result) {
    return "[总体结果]\n" +
           text::format("评测内容：%s\n", EvalResultTools::formatted(result.content).c_str()) +
           text::format("朗读时长：%d\n", result.time_len) + "总分：" + score(result.total_score) + "\n" +
           "[朗读详情]：" +
           EvalResultTools::formatted(EvalResultTools::formatDetailsForLanguageCN(result.sentences)) + "\n";
}

// The form of a reading in another language: the rejection first, no duration.
std::string otherLanguageForm(const EvalResult& result) {
    std::string form;
    // The rejection is put in front and the scores still follow it.
    if (result.is_rejected) {
        form += "检测到乱读，" +
                text::format("except_info:%s\n\n", EvalResultTools::formatted(result.except_info).c_str());
    }
    return form + "[总体结果]\n" +
           text::format("评测内容：%s\n", EvalResultTools::formatted(result.content).c_str()) + "总分：" +
           score(result.total_score) + "\n" + "[朗读详情]：" +
           EvalResultTools::formatted(EvalResultTools::formatDetailsForLanguageEN(result.sentences)) + "\n";
}

std::string readingForm(const EvalResult& result) {
    // Only the exact code "cn" selects the Chinese form; an empty language gets the other one.
    return result.language == "cn" ? chineseForm(result) : otherLanguageForm(result);
}

}  // namespace

std::string EvalResultPhone::getStdSymbol() const {
    return EvalResultTools::toStdSymbol(content);
}

std::string EvalResultSyll::getStdSymbol() const {
    std::string symbols;
    std::string::size_type start = 0;
    while (true) {
        const auto space = content.find(' ', start);
        // "hh ax" is cut into "hh" and "ax" and gives "hə". For the last piece the count is larger
        // than what remains, and substr stops at the end.
        symbols += EvalResultTools::toStdSymbol(content.substr(start, space - start));
        if (space == std::string::npos) {
            return symbols;
        }
        start = space + 1;
    }
}

std::string EvalResult::toString() const {
    return "";
}

std::string EvalResultReadSentence::toString() const {
    return readingForm(*this);
}

std::string EvalResultReadWord::toString() const {
    return readingForm(*this);
}

std::string EvalResultReadSyllable::toString() const {
    // The language is not consulted, so changing it on a syllable reading leaves the Chinese form
    // in place.
    return chineseForm(*this);
}

std::string EvalResultFinal::toString() const {
    return text::format("返回值：%d，总分：%s", ret, score(total_score).c_str());
}

}  // namespace parlivo
