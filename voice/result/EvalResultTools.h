#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "voice/result/EvalResult.h"

namespace parlivo {

// The tables behind the text forms of a result: phone symbols, read-error codes and special
// contents as display texts, and the detail lines of a reading.
class EvalResultTools {
  public:
    // The standard phonetic symbol of one of the evaluator's 48 phone symbols ("ae" -> "æ");
    // any other symbol as it is.
    static std::string toStdSymbol(const std::string& symbol);
    // "正常", "漏读", "增读", "回读" or "替换" for 0, 16, 32, 64 and 128; none for another code.
    static std::optional<std::string> translateDpMessageInfo(std::int32_t dpMessage);
    // "静音" for "sil" and "silv", "噪音" for "fil"; any other content as it is.
    static std::string translateContentInfo(const std::string& content);

    // One line per word read (silence and noise left out), with its syllables and phones and
    // their durations; none for an absent list.
    static std::optional<std::string> formatDetailsForLanguageCN(
        const std::optional<std::vector<EvalResultSentence>>& sentences);
    // One line per word read with its read-error text and score, then its syllables and phones
    // as standard symbols; none for an absent list.
    static std::optional<std::string> formatDetailsForLanguageEN(
        const std::optional<std::vector<EvalResultSentence>>& sentences);

    // A text as the platform's "%@" filled it in: an absent one reads "(null)". A result's
    // text fields keep an absent attribute as the empty text, so for them empty reads "(null)".
    static std::string formatted(const std::optional<std::string>& text);
    static std::string formatted(const std::string& text);
};

}  // namespace parlivo
