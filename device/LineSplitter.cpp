/*
 * Keeps the unfinished line and a flag for a preceding CR between calls, so a line or a CR LF pair
 * may be split over two reads. With "a\r\nb", CR completes "a", LF is skipped, and "b" waits for
 * more bytes or finish().
 */
#include "device/LineSplitter.h"

#include <utility>

namespace parlivo {

void LineSplitter::append(std::string_view bytes, std::deque<std::string>& lines) {
    for (const char byte : bytes) {
        const bool lineFeedOfCrLf = afterCarriageReturn_ && byte == '\n';
        afterCarriageReturn_ = byte == '\r';
        if (lineFeedOfCrLf) {
            continue;
        }
        if (byte == '\n' || byte == '\r') {
            lines.push_back(std::exchange(partial_, {}));
        } else {
            partial_ += byte;
        }
    }
}

std::optional<std::string> LineSplitter::finish() {
    afterCarriageReturn_ = false;
    if (partial_.empty()) {
        return std::nullopt;
    }
    return std::exchange(partial_, {});
}

}  // namespace parlivo
