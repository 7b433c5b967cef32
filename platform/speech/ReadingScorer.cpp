/*
 * Measures how much of each reference word's share of a recording was voiced; the words themselves
 * are not recognised. scoreReading finds the speech span, splits the reference with referenceWords
 * and divides the span by letterCount. Both helpers read characters through codePoints and test
 * them with u_isalnum, so each word counts at least one letter and the total that scoreReading
 * divides by is not zero when there are words.
 */
#include "platform/speech/ReadingScorer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace parlivo {
namespace {

// The code points of a UTF-8 text with where each begins and ends; bad bytes read as U+FFFD.
struct CodePoint {
    UChar32 value;
    std::size_t begin;
    std::size_t end;
};

std::vector<CodePoint> codePoints(std::string_view utf8) {
    // The offsets below are 32-bit, so a longer text could not be walked with them.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("reference text too long");
    }
    std::vector<CodePoint> points;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t index = 0; index < length;) {
        const auto begin = static_cast<std::size_t>(index);
        UChar32 value;
        // Moves index past the character it reads and gives a negative value for an ill-formed
        // sequence.
        U8_NEXT(bytes, index, length, value);
        points.push_back({value < 0 ? 0xFFFD : value, begin, static_cast<std::size_t>(index)});
    }
    return points;
}

// Counts characters, not bytes: "Tom's" gives 4, since the apostrophe is neither a letter nor a
// digit.
std::size_t letterCount(std::string_view word) {
    const auto points = codePoints(word);
    return static_cast<std::size_t>(std::count_if(
        points.begin(), points.end(), [](const CodePoint& point) { return u_isalnum(point.value); }));
}

}  // namespace

std::vector<std::string> referenceWords(std::string_view reference) {
    std::vector<std::string> words;
    const auto points = codePoints(reference);
    for (std::size_t at = 0; at < points.size();) {
        if (u_isUWhiteSpace(points[at].value)) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < points.size() && !u_isUWhiteSpace(points[end].value)) {
            ++end;
        }
        // The letters and digits of the piece, and what lies between them.
        std::size_t first = at;
        while (first < end && !u_isalnum(points[first].value)) {
            ++first;
        }
        // In a piece of punctuation only, first has reached end, so last stays equal to it and no
        // word is added.
        std::size_t last = end;
        while (last > first && !u_isalnum(points[last - 1].value)) {
            --last;
        }
        if (first < last) {
            words.emplace_back(
                reference.substr(points[first].begin, points[last - 1].end - points[first].begin));
        }
        at = end;
    }
    return words;
}

ScoredReading scoreReading(const std::string& reference, const std::vector<bool>& voicedFrames) {
    ScoredReading reading;
    reading.reference = reference;
    reading.frameCount = voicedFrames.size();
    const auto first = std::find(voicedFrames.begin(), voicedFrames.end(), true);
    reading.rejected = first == voicedFrames.end();
    if (reading.rejected) {
        reading.speechBegin = reading.speechEnd = reading.frameCount;
    } else {
        reading.speechBegin = static_cast<std::size_t>(first - voicedFrames.begin());
        const auto last = std::find(voicedFrames.rbegin(), voicedFrames.rend(), true);
        // Converts the reverse position to one past the last voiced frame: for the flags 0 1 1 0
        // the speech runs from 1 to 3.
        reading.speechEnd = static_cast<std::size_t>(voicedFrames.rend() - last);
    }

    const auto words = referenceWords(reference);
    std::size_t letters = 0;
    for (const auto& word : words) {
        letters += letterCount(word);
    }
    const std::size_t span = reading.speechEnd - reading.speechBegin;
    std::size_t lettersBefore = 0;
    float sum = 0;
    for (const auto& content : words) {
        ScoredWord word;
        word.content = content;
        // Both boundaries come from the running letter count, so a word begins where the one
        // before it ended and the last ends at speechEnd. A span of 10 frames from frame 5, shared
        // by words of 1 and 2 letters, gives 5 to 8 and 8 to 15.
        word.begin = reading.speechBegin + span * lettersBefore / letters;
        lettersBefore += letterCount(content);
        word.end = reading.speechBegin + span * lettersBefore / letters;
        // With more letters than frames a part can be empty; skipping it avoids a division by zero
        // and leaves the score 0.
        if (word.end > word.begin) {
            const auto voiced =
                std::count(voicedFrames.begin() + static_cast<std::ptrdiff_t>(word.begin),
                           voicedFrames.begin() + static_cast<std::ptrdiff_t>(word.end), true);
            // Three voiced frames out of four give 3.75.
            word.score = 5.0f * static_cast<float>(voiced) / static_cast<float>(word.end - word.begin);
        }
        sum += word.score;
        reading.words.push_back(std::move(word));
    }
    reading.total = words.empty() ? 0 : sum / static_cast<float>(words.size());
    return reading;
}

}  // namespace parlivo
