#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace parlivo {

// One word of the reference and how it was read. Positions count 20 ms frames.
struct ScoredWord {
    std::string content;
    std::size_t begin = 0;
    std::size_t end = 0;
    float score = 0;  // 0 to 5
};

// A reading scored against its reference. The speech is the span from the first to the last
// voiced frame; before and after it lie the silences.
struct ScoredReading {
    std::string reference;
    std::vector<ScoredWord> words;
    std::size_t speechBegin = 0;
    std::size_t speechEnd = 0;
    std::size_t frameCount = 0;
    float total = 0;  // 0 to 5
    bool rejected = false;
};

// The words of a reference text: what white space separates, without the punctuation at either
// end ("Tom's," gives "Tom's"); pieces that are only punctuation give none.
std::vector<std::string> referenceWords(std::string_view reference);

// The scorer's rule, small and deterministic: the speech span is shared among the words by their
// count of letters and digits, in order; each word scores 5 times the share of voiced frames in
// its part (0 for a part too short to hold a frame); the total is the mean of the words. A
// recording without a voiced frame is rejected, every score 0, its speech span empty at the end.
ScoredReading scoreReading(const std::string& reference, const std::vector<bool>& voicedFrames);

}  // namespace parlivo
