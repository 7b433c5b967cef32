#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace parlivo {

// The scored reading that the speech evaluator answers, as EvalResultXmlParser reads it: the
// reading, its sentences, their words, the words' syllables and the syllables' phones. Every
// value comes from an attribute of the result XML; a missing number is 0 and a missing text is
// empty. A list is absent until its first item starts, which the text forms tell apart from an
// empty one.

struct EvalResultPhone {
    std::int32_t beg_pos = 0;
    std::int32_t end_pos = 0;
    std::string content;  // the phone symbol
    std::int32_t dp_message = 0;
    std::int32_t time_len = 0;

    // The content as a standard phonetic symbol (EvalResultTools::toStdSymbol).
    std::string getStdSymbol() const;
};

struct EvalResultSyll {
    std::int32_t beg_pos = 0;
    std::int32_t end_pos = 0;
    std::string content;  // its phones' symbols, separated by spaces
    std::string symbol;
    std::int32_t dp_message = 0;
    std::int32_t time_len = 0;
    std::optional<std::vector<EvalResultPhone>> phones;

    // Each space-separated piece of the content as a standard symbol, joined without a separator.
    std::string getStdSymbol() const;
};

struct EvalResultWord {
    std::int32_t beg_pos = 0;
    std::int32_t end_pos = 0;
    std::string content;          // the word, or a special content such as "sil" (silence) or "fil" (noise)
    std::int32_t dp_message = 0;  // the read-error code (EvalResultTools::translateDpMessageInfo)
    std::int32_t global_index = 0;
    std::int32_t index = 0;
    std::string symbol;
    std::int32_t time_len = 0;
    float total_score = 0;  // 0 to 5
    std::optional<std::vector<EvalResultSyll>> sylls;
};

struct EvalResultSentence {
    std::int32_t beg_pos = 0;
    std::int32_t end_pos = 0;
    std::string content;
    std::int32_t time_len = 0;
    std::int32_t index = 0;
    std::int32_t word_count = 0;
    std::optional<std::vector<EvalResultWord>> words;
};

// The whole reading; the kind of result is its subclass.
class EvalResult {
  public:
    virtual ~EvalResult() = default;

    std::string language;
    std::string category;
    std::int32_t beg_pos = 0;
    std::int32_t end_pos = 0;
    std::int32_t time_len = 0;
    std::string content;    // the evaluated text as the service echoes it
    float total_score = 0;  // 0 to 5
    std::string except_info;
    bool is_rejected = false;
    std::optional<std::vector<EvalResultSentence>> sentences;

    // A text form for people reading logs; the empty text for a result of no kind.
    virtual std::string toString() const;
};

class EvalResultReadSentence : public EvalResult {
  public:
    EvalResultReadSentence() { category = "read_sentence"; }
    std::string toString() const override;
};

class EvalResultReadWord : public EvalResult {
  public:
    EvalResultReadWord() { category = "read_word"; }
    std::string toString() const override;
};

class EvalResultReadSyllable : public EvalResult {
  public:
    EvalResultReadSyllable() {
        category = "read_syllable";
        language = "cn";
    }
    std::string toString() const override;
};

// A plain result: the service's return value and a total.
class EvalResultFinal : public EvalResult {
  public:
    std::int32_t ret = 0;
    std::string toString() const override;
};

}  // namespace parlivo
