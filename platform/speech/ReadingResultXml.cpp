/*
 * Turns a scored reading into the result XML by formatting text directly. The reference is escaped
 * once and serves both the chapter and the sentence, while a word's content is escaped as its
 * element is written. Frame positions are doubled into 10 ms units on the way, and one running
 * index numbers the words together with the silences around them.
 */
#include "platform/speech/ReadingResultXml.h"

#include <cstddef>

#include "platform/core/Text.h"

namespace parlivo {
namespace {

// Positions of the result in 10 ms; the scorer counts 20 ms frames.
std::size_t position(std::size_t frame) {
    // Serves lengths as well as positions: 25 frames, half a second, give 50.
    return frame * 2;
}

// An attribute value: markup escaped, white space kept as references so that it reads back the
// same, and the control characters XML cannot hold replaced by U+FFFD.
std::string escaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            case '\t':
                result += "&#9;";
                break;
            case '\n':
                result += "&#10;";
                break;
            case '\r':
                result += "&#13;";
                break;
            default:
                // The cast keeps the bytes of multi-byte UTF-8 characters, negative where char is
                // signed, out of this branch; they pass through unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    result += "\xEF\xBF\xBD";
                } else {
                    result += c;
                }
        }
    }
    return result;
}

// Read-error codes: a word that scored nothing was left out.
constexpr int kReadNormally = 0;
constexpr int kLeftOut = 16;

// With a single sentence, the index within it and the global index are the same number. Frames 10
// to 25 give beg_pos 20, end_pos 50 and time_len 30.
std::string wordElement(const std::string& content, std::size_t begin, std::size_t end, float score,
                        int dpMessage, int index) {
    return text::format(
        "      <word beg_pos=\"%zu\" content=\"%s\" dp_message=\"%d\" end_pos=\"%zu\" global_index=\"%d\" "
        "index=\"%d\" time_len=\"%zu\" total_score=\"%.6f\"/>\n",
        position(begin), escaped(content).c_str(), dpMessage, position(end), index, index,
        position(end - begin), static_cast<double>(score));
}

}  // namespace

std::string readingResultXml(const ScoredReading& reading) {
    const std::string content = escaped(reading.reference);
    const std::size_t end = position(reading.frameCount);
    std::string xml = "<?xml version=\"1.0\"?>\n<xml_result>\n<read_sentence lan=\"en\">\n<rec_paper>\n";
    xml += text::format(
        "  <read_chapter beg_pos=\"0\" content=\"%s\" end_pos=\"%zu\" except_info=\"0\" is_rejected=\"%s\" "
        "time_len=\"%zu\" total_score=\"%.6f\" word_count=\"%zu\">\n",
        content.c_str(), end, reading.rejected ? "true" : "false", end, static_cast<double>(reading.total),
        reading.words.size());
    xml += text::format(
        "    <sentence beg_pos=\"0\" content=\"%s\" end_pos=\"%zu\" index=\"0\" time_len=\"%zu\" "
        "word_count=\"%zu\">\n",
        content.c_str(), end, end, reading.words.size());
    // The leading silence takes 0, the words follow from 1 and the trailing silence comes last, so
    // two words use 0 to 3 while word_count says 2.
    int index = 0;
    xml += wordElement("sil", 0, reading.speechBegin, 0, kReadNormally, index++);
    for (const auto& word : reading.words) {
        // The score is exactly 0 when no frame of the word was voiced or its part held no frame,
        // so the comparison needs no tolerance.
        xml += wordElement(word.content, word.begin, word.end, word.score,
                           word.score == 0 ? kLeftOut : kReadNormally, index++);
    }
    // For a rejected reading the first silence already covers the whole recording, and this one is
    // empty at its end.
    xml += wordElement("sil", reading.speechEnd, reading.frameCount, 0, kReadNormally, index);
    xml += "    </sentence>\n  </read_chapter>\n</rec_paper>\n</read_sentence>\n</xml_result>\n";
    return xml;
}

}  // namespace parlivo
