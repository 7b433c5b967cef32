// Arbitrary bytes as a whiteboard packet from the peer: the first two bytes give the width of
// the receiving board in points, the rest is the packet. Beyond memory errors it checks the
// parser's promises: every point it hands a board is finite (a point at infinity or nowhere
// cannot be drawn), a batch of points is never empty, and no command yields more than one
// point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "messaging/whiteboard/KOVAWhiteboardCmds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace parlivo;
    if (size < 2) {
        return 0;
    }
    const unsigned width = unsigned(data[0]) | unsigned(data[1]) << 8;
    const std::string_view packet(reinterpret_cast<const char*>(data + 2), size - 2);
    std::size_t points = 0;
    for (const auto& action : KOVAWhiteboardParseCmds(packet, width)) {
        if (action.kind == KOVAWhiteboardAction::Kind::AddPoints && action.points.empty()) {
            std::abort();
        }
        for (const auto& point : action.points) {
            if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
                std::abort();
            }
        }
        points += action.points.size();
    }
    if (points > packet.size() / 2) {  // the shortest point command, "1:", is two characters
        std::abort();
    }
    return 0;
}
