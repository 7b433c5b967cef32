#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/xml/XmlEventParser.h"
#include "voice/result/EvalResult.h"

namespace parlivo {

class EvalResultXmlParser;

// Hears how a result text was read. Each call does nothing unless overridden.
class EvalResultXmlParserDelegate {
  public:
    virtual ~EvalResultXmlParserDelegate() = default;
    // The text is not well-formed, or too large to be a result.
    virtual void onEvalResultXmlParser_Error(EvalResultXmlParser& parser, const XmlParseError& error);
    // The result read; null when the text held none (an absent text given to a new parser).
    virtual void onEvalResultXmlParserResult(const std::shared_ptr<EvalResult>& result);
};

// The errors of this reader's own, beside the XML parser's.
inline constexpr const char* kEvalResultXmlParserErrorDomain = "EvalResultXmlParserErrorDomain";

// Reads the speech evaluator's result XML into an EvalResult. Known elements and attributes
// are read, others ignored. A category element ("read_sentence", "read_word",
// "read_syllable", "read_chapter") makes the result before "rec_paper" and carries its totals
// after it; the first closing "read_sentence", "read_word", "read_syllable" or "FinalResult"
// ends the reading and delivers the result, whatever follows. A text that ends before that
// delivers nothing, and one that is not well-formed before that reports its error.
//
// The result comes from outside: a text over kMaxXmlBytes is refused before it is read, and
// reading stops with an error once kMaxElements sentences, words, syllables, phones and
// results have been made.
class EvalResultXmlParser : public XmlEventParserDelegate {
  public:
    static constexpr std::size_t kMaxXmlBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxElements = 100'000;
    // Error codes in kEvalResultXmlParserErrorDomain.
    static constexpr int kErrorTextTooLarge = 1;
    static constexpr int kErrorTooManyElements = 2;

    std::shared_ptr<EvalResultXmlParserDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<EvalResultXmlParserDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<EvalResult>& xmlResult() const { return xmlResult_; }
    bool isRecPaperPassed() const { return isRecPaperPassed_; }
    const std::optional<EvalResultSentence>& sentence() const { return sentence_; }
    const std::optional<EvalResultWord>& word() const { return word_; }
    const std::optional<EvalResultSyll>& syll() const { return syll_; }
    const std::optional<EvalResultPhone>& phone() const { return phone_; }

    // Reads the text and tells the delegate before returning. An absent text hands the
    // delegate the result as it stands (none for a new parser).
    void parserXml(const std::optional<std::string>& xml);
    // Forgets "rec_paper" and the elements being read; the result stays.
    void clearAllProperty();

    void parser_didStartElement_namespaceURI_qualifiedName_attributes(
        XmlEventParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName, const XmlAttributes& attributes) override;
    void parser_didEndElement_namespaceURI_qualifiedName(XmlEventParser& parser,
                                                         const std::string& elementName,
                                                         const std::string& namespaceURI,
                                                         const std::string& qualifiedName) override;
    void parser_parseErrorOccurred(XmlEventParser& parser, const XmlParseError& error) override;

  private:
    // Counts a new object against kMaxElements; false (and the parse aborted) past it.
    bool counted(XmlEventParser& parser);
    void startCategory(const std::string& elementName, const XmlAttributes& attributes);
    void reportError(const XmlParseError& error);

    std::weak_ptr<EvalResultXmlParserDelegate> delegate_;
    std::shared_ptr<EvalResult> xmlResult_;
    bool isRecPaperPassed_ = false;
    std::optional<EvalResultSentence> sentence_;
    std::optional<EvalResultWord> word_;
    std::optional<EvalResultSyll> syll_;
    std::optional<EvalResultPhone> phone_;

    // The running parse: objects made so far, and why it was stopped.
    std::size_t elementsMade_ = 0;
    bool resultReached_ = false;
    std::optional<XmlParseError> limitError_;
};

}  // namespace parlivo
