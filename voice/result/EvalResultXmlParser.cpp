/*
 * Turns result XML into a tree of sentences, words, syllables and phones while an event parser
 * walks the text. Start events fill one open element per level, and end events move it into the
 * list of the open element above, so children are complete before their parent is stored.
 * parserXml resets the shared state, runs the parser and, once it returns, tells the delegate of a
 * result or a broken limit. Errors from the XML parser itself are passed on while it still runs.
 * The delegate is held weakly, so if it is gone the outcome is told to nobody.
 */
#include "voice/result/EvalResultXmlParser.h"

#include <utility>

#include "platform/core/Text.h"

namespace parlivo {
namespace {

// A missing attribute and an empty one both come back as the empty text, and the number readers
// below convert that empty text too.
std::string attributeText(const XmlAttributes& attributes, const char* name) {
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::string() : found->second;
}

std::int32_t attributeInt(const XmlAttributes& attributes, const char* name) {
    return text::intValue(attributeText(attributes, name));
}

float attributeFloat(const XmlAttributes& attributes, const char* name) {
    return text::floatValue(attributeText(attributes, name));
}

bool isCategory(const std::string& name) {
    return name == "read_syllable" || name == "read_word" || name == "read_sentence" ||
           name == "read_chapter";
}

// The closing elements that end a reading.
bool endsResult(const std::string& name) {
    // "read_chapter" is a category but not an end, so its closing tag passes without effect and
    // the reading goes on.
    return name == "read_syllable" || name == "read_word" || name == "read_sentence" || name == "FinalResult";
}

// The place, text and length that a result and each of its elements carry.
template <class Element>
void readSpan(Element& element, const XmlAttributes& attributes) {
    // Works for any type with these four fields, which lets the result and its elements share it.
    element.beg_pos = attributeInt(attributes, "beg_pos");
    element.end_pos = attributeInt(attributes, "end_pos");
    element.content = attributeText(attributes, "content");
    element.time_len = attributeInt(attributes, "time_len");
}

void readTotals(EvalResult& result, const XmlAttributes& attributes) {
    readSpan(result, attributes);
    result.total_score = attributeFloat(attributes, "total_score");
    result.except_info = attributeText(attributes, "except_info");
    result.is_rejected = text::boolValue(attributeText(attributes, "is_rejected"));
}

// Reads only the element's own attributes; its word list is made by openList when the first word
// starts.
EvalResultSentence sentenceFrom(const XmlAttributes& attributes) {
    EvalResultSentence sentence;
    readSpan(sentence, attributes);
    sentence.index = attributeInt(attributes, "index");
    sentence.word_count = attributeInt(attributes, "word_count");
    return sentence;
}

EvalResultWord wordFrom(const XmlAttributes& attributes) {
    EvalResultWord word;
    readSpan(word, attributes);
    word.symbol = attributeText(attributes, "symbol");
    word.dp_message = attributeInt(attributes, "dp_message");
    word.total_score = attributeFloat(attributes, "total_score");
    word.global_index = attributeInt(attributes, "global_index");
    word.index = attributeInt(attributes, "index");
    return word;
}

EvalResultSyll syllFrom(const XmlAttributes& attributes) {
    EvalResultSyll syll;
    readSpan(syll, attributes);
    syll.symbol = attributeText(attributes, "symbol");
    syll.dp_message = attributeInt(attributes, "dp_message");
    return syll;
}

EvalResultPhone phoneFrom(const XmlAttributes& attributes) {
    EvalResultPhone phone;
    readSpan(phone, attributes);
    phone.dp_message = attributeInt(attributes, "dp_message");
    return phone;
}

// Appends the element being read to its parent's list, when there is an element, a parent and
// a list, and forgets it.
template <class Element, class Parent, class List>
void close(std::optional<Element>& current, Parent* parent, List Parent::*list) {
    // openList made the list when this child started, so what fails here is mostly the parent: a
    // phone outside any syllable has none and is dropped.
    if (current && parent != nullptr && parent->*list) {
        (parent->*list)->push_back(std::move(*current));
    }
    // Moving from an optional leaves it engaged, so without the reset a later stray child would
    // attach to the emptied element.
    current.reset();
}

// Makes the list at the first child and keeps it for later ones, so an element without children
// keeps an absent list rather than an empty one.
template <class Parent, class List>
void openList(Parent* parent, List Parent::*list) {
    if (parent != nullptr && !(parent->*list)) {
        (parent->*list).emplace();
    }
}

// The pointer leads into the optional itself and holds only until that is reset or assigned again,
// so it is used at once and not stored.
template <class T>
T* pointerTo(std::optional<T>& value) {
    return value ? &*value : nullptr;
}

// The text reaching the reader has been decoded already, so an encoding its declaration names
// is the one its bytes had before: left in place, it would make the XML parser misread every
// character beyond ASCII. The declaration is made to say what the text now is.
std::string declaredAsUtf8(std::string xml) {
    // A UTF-8 byte order mark takes three bytes, and the declaration can only come after it.
    const std::size_t start = xml.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (xml.compare(start, 5, "<?xml") != 0) {
        return xml;
    }
    const auto end = xml.find("?>", start);
    const auto name = xml.find("encoding", start);
    // An "encoding" found beyond the closing "?>" belongs to the document's content and must not
    // be touched.
    if (end == std::string::npos || name == std::string::npos || name > end) {
        return xml;
    }
    const auto open = xml.find_first_of("\"'", name);
    // Looks for the same kind of quote that opened the value, since XML allows either.
    const auto close = open == std::string::npos ? open : xml.find(xml[open], open + 1);
    if (close == std::string::npos || close > end) {
        return xml;
    }
    // In <?xml version="1.0" encoding="GB2312"?> the quotes are at 29 and 36, so the six
    // characters from 30 on are replaced.
    xml.replace(open + 1, close - open - 1, "UTF-8");
    return xml;
}

// The domain tells these errors from the XML parser's own, whose code numbers may be the same.
XmlParseError readerError(int code, std::string message) {
    return XmlParseError{kEvalResultXmlParserErrorDomain, code, 0, std::move(message)};
}

}  // namespace

void EvalResultXmlParserDelegate::onEvalResultXmlParser_Error(EvalResultXmlParser&, const XmlParseError&) {}
void EvalResultXmlParserDelegate::onEvalResultXmlParserResult(const std::shared_ptr<EvalResult>&) {}

void EvalResultXmlParser::parserXml(const std::optional<std::string>& xml) {
    // A reading is normally aborted midway, so "rec_paper" and open elements can be left over from
    // the one before.
    clearAllProperty();
    if (!xml) {
        if (const auto delegate = delegate_.lock()) {
            delegate->onEvalResultXmlParserResult(xmlResult_);
        }
        return;
    }
    // Drops only this reader's hold on the earlier result; a receiver that kept it sees no change
    // from the new reading.
    xmlResult_.reset();
    elementsMade_ = 0;
    resultReached_ = false;
    limitError_.reset();
    // A text of exactly kMaxXmlBytes still passes.
    if (xml->size() > kMaxXmlBytes) {
        reportError(readerError(kErrorTextTooLarge, "The result text is too large"));
        return;
    }

    // The parser gets a corrected copy; the caller's text stays as it was.
    XmlEventParser parser(declaredAsUtf8(*xml));
    parser.setDelegate(this);
    parser.parse();
    // Both stop the parse through abortParsing, which the parser reports to nobody.
    if (resultReached_) {
        if (const auto delegate = delegate_.lock()) {
            delegate->onEvalResultXmlParserResult(xmlResult_);
        }
    } else if (limitError_) {
        reportError(*limitError_);
    }
}

void EvalResultXmlParser::clearAllProperty() {
    isRecPaperPassed_ = false;
    sentence_.reset();
    word_.reset();
    syll_.reset();
    phone_.reset();
}

// Must be called once per object and before it is made. The 100,000th object still passes; the
// next one records the error and stops the parse.
bool EvalResultXmlParser::counted(XmlEventParser& parser) {
    if (++elementsMade_ <= kMaxElements) {
        return true;
    }
    // Only recorded here; parserXml reports it after the parser has returned.
    limitError_ = readerError(kErrorTooManyElements, "The result holds too many elements");
    parser.abortParsing();
    return false;
}

void EvalResultXmlParser::startCategory(const std::string& elementName, const XmlAttributes& attributes) {
    if (elementName == "read_syllable") {
        xmlResult_ = std::make_shared<EvalResultReadSyllable>();
        // Returns before "lan" is read, so a syllable result keeps the language it was constructed
        // with.
        return;
    }
    if (elementName == "read_word") {
        xmlResult_ = std::make_shared<EvalResultReadWord>();
    } else {
        // Sentences and chapters share this result type.
        xmlResult_ = std::make_shared<EvalResultReadSentence>();
    }
    const auto language = attributes.find("lan");
    // Looked up directly rather than through attributeText, so that only a missing "lan" becomes
    // "cn" and an empty one stays empty.
    xmlResult_->language = language == attributes.end() ? "cn" : language->second;
}

void EvalResultXmlParser::parser_didStartElement_namespaceURI_qualifiedName_attributes(
    XmlEventParser& parser, const std::string& elementName, const std::string&, const std::string&,
    const XmlAttributes& attributes) {
    if (elementName == "rec_paper") {
        isRecPaperPassed_ = true;
    } else if (isCategory(elementName)) {
        // The same tag name plays two parts. In <read_word lan="en"><rec_paper><read_word
        // total_score="4.5"> the outer element makes the result and the inner one fills in its
        // totals, uncounted because no object is made.
        if (!isRecPaperPassed_) {
            if (!counted(parser)) {
                return;
            }
            startCategory(elementName, attributes);
        } else if (xmlResult_) {
            readTotals(*xmlResult_, attributes);
        }
    } else if (elementName == "sentence" && counted(parser)) {
        // The name is tested before counted, so other elements do not use up the limit.
        openList(xmlResult_.get(), &EvalResult::sentences);
        sentence_ = sentenceFrom(attributes);
    } else if (elementName == "word" && counted(parser)) {
        openList(pointerTo(sentence_), &EvalResultSentence::words);
        word_ = wordFrom(attributes);
    } else if (elementName == "syll" && counted(parser)) {
        openList(pointerTo(word_), &EvalResultWord::sylls);
        syll_ = syllFrom(attributes);
    } else if (elementName == "phone" && counted(parser)) {
        openList(pointerTo(syll_), &EvalResultSyll::phones);
        phone_ = phoneFrom(attributes);
    }

    // The elements of a plain result.
    if (elementName == "FinalResult") {
        // The names in this second chain do not occur in the first, so an element is handled, and
        // counted, at most once.
        if (!counted(parser)) {
            return;
        }
        xmlResult_ = std::make_shared<EvalResultFinal>();
    } else if (elementName == "ret") {
        // Only a plain result has a return value.
        if (auto* final = dynamic_cast<EvalResultFinal*>(xmlResult_.get())) {
            final->ret = attributeInt(attributes, "value");
        }
    } else if (elementName == "total_score" && xmlResult_) {
        // Here the score is an element with a "value" attribute, while a category carries it as an
        // attribute of its own.
        xmlResult_->total_score = attributeFloat(attributes, "value");
    }
}

void EvalResultXmlParser::parser_didEndElement_namespaceURI_qualifiedName(XmlEventParser& parser,
                                                                          const std::string& elementName,
                                                                          const std::string&,
                                                                          const std::string&) {
    if (elementName == "phone") {
        close(phone_, pointerTo(syll_), &EvalResultSyll::phones);
    } else if (elementName == "syll") {
        close(syll_, pointerTo(word_), &EvalResultWord::sylls);
    } else if (elementName == "word") {
        close(word_, pointerTo(sentence_), &EvalResultSentence::words);
    } else if (elementName == "sentence") {
        close(sentence_, xmlResult_.get(), &EvalResult::sentences);
    } else if (endsResult(elementName)) {
        // The flag tells parserXml that this abort is a success. With nested categories the inner
        // closing tag comes first, after its sentences have been stored.
        resultReached_ = true;
        parser.abortParsing();
    }
}

// Runs inside parse, with neither resultReached_ nor limitError_ set, so parserXml adds no second
// report afterwards.
void EvalResultXmlParser::parser_parseErrorOccurred(XmlEventParser&, const XmlParseError& error) {
    reportError(error);
}

void EvalResultXmlParser::reportError(const XmlParseError& error) {
    if (const auto delegate = delegate_.lock()) {
        delegate->onEvalResultXmlParser_Error(*this, error);
    }
}

}  // namespace parlivo
