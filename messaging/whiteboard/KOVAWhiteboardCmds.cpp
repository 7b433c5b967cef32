/*
 * Writes whiteboard commands as text and reads packets of them back into actions. A command is a
 * type, a colon, two values split by a comma, and a closing semicolon. Coordinates travel as
 * fractions of the sender's board width and are multiplied by the receiver's, so boards of
 * different widths show the same picture in proportion. The reader gathers the points of a stroke
 * in pending and turns them into one AddPoints action when another stroke starts or the packet
 * ends.
 */
#include "messaging/whiteboard/KOVAWhiteboardCmds.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/Text.h"

namespace parlivo {

namespace {

// Cuts at any one of the separator characters and keeps empty fields, so even an empty text gives
// one field and fields[0] exists for the parser. The fields point into the text and last only as
// long as its bytes.
std::vector<std::string_view> splitAt(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of(separators, start);
        fields.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

std::string_view withoutLeadingSpace(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t' || field.front() == '\n')) {
        field.remove_prefix(1);
    }
    return field;
}

// The leading integer of a field, 0 when there is none.
int readInteger(std::string_view field) {
    field = withoutLeadingSpace(field);
    int value = 0;
    // from_chars leaves value alone when no number starts the field or it does not fit an int, so
    // both give 0, which is no command type.
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

// The leading number of a field as single precision; what is not a finite number (nan, inf,
// beyond the float range) is 0, so the wire cannot put a point nowhere.
float readFloat(std::string_view field) {
    field = withoutLeadingSpace(field);
    // from_chars accepts a minus sign but no plus.
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
    }
    float value = 0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    return result.ec == std::errc{} && std::isfinite(value) ? value : 0.0f;
}

}  // namespace

std::string KOVAWhiteboardPointCmd(int type, ui::Point point, unsigned drawViewWidth) {
    const double width = drawViewWidth;
    char text[96];
    // The width divides both coordinates, so one scale serves both axes: on a board 200 wide, type
    // 1 at (100, 50) gives 1:0.500,0.250;
    std::snprintf(text, sizeof text, "%d:%.3f,%.3f;", type, point.x / width, point.y / width);
    return text;
}

std::string KOVAWhiteboardCmd(int type) {
    return std::to_string(type) + ":0,0;";
}

std::string KOVAWhiteboardPacketEndCmd(std::uint64_t packetID) {
    return std::to_string(static_cast<int>(KOVAWhiteboardCmdTypePacketID)) + ":" + std::to_string(packetID) +
           ",0;";
}

std::vector<KOVAWhiteboardAction> KOVAWhiteboardParseCmds(std::string_view data, unsigned drawViewWidth) {
    std::vector<KOVAWhiteboardAction> actions;
    if (!text::isValidUtf8(data)) {
        return actions;
    }
    std::vector<ui::Point> pending;
    bool isNewLine = false;
    const auto handOver = [&] {
        if (!pending.empty()) {
            actions.push_back({KOVAWhiteboardAction::Kind::AddPoints, std::move(pending), isNewLine});
            pending.clear();
        }
    };
    const float width = static_cast<float>(drawViewWidth);
    // A value within the float range can still overflow once scaled to the board: that
    // coordinate is 0 too.
    const auto onBoard = [width](std::string_view field) {
        const float product = readFloat(field) * width;
        return std::isfinite(product) ? product : 0.0f;
    };
    for (const std::string_view piece : splitAt(data, ";")) {
        // The empty piece after the last semicolon is dropped here too.
        if (piece.find(':') == std::string_view::npos) {
            continue;
        }
        const std::vector<std::string_view> fields = splitAt(piece, ":,");
        const int type = readInteger(fields[0]);
        const float x = fields.size() > 1 ? onBoard(fields[1]) : 0.0f;
        const float y = fields.size() > 2 ? onBoard(fields[2]) : 0.0f;
        switch (type) {
            case KOVAWhiteboardCmdTypePointStart:
                // The stroke so far goes out with its own isNewLine before the flag changes. On a
                // board 200 wide, 2:0.250,0.250;1:0.500,0.250;3:0.750,0.250; gives (50, 50)
                // continuing the newest line, then (100, 50) and (150, 50) as a new one.
                handOver();
                isNewLine = true;
                pending.push_back({x, y});
                break;
            case KOVAWhiteboardCmdTypePointMove:
            case KOVAWhiteboardCmdTypePointEnd:
                pending.push_back({x, y});
                break;
            case KOVAWhiteboardCmdTypeCancelLine:
                actions.push_back({KOVAWhiteboardAction::Kind::DeleteLastLine, {}, false});
                break;
            case KOVAWhiteboardCmdTypeClearLines:
                actions.push_back({KOVAWhiteboardAction::Kind::ClearAndAnswer, {}, false});
                break;
            case KOVAWhiteboardCmdTypeClearLinesAck:
                actions.push_back({KOVAWhiteboardAction::Kind::Clear, {}, false});
                break;
            default:  // the packet id, and types this board does not know
                break;
        }
    }
    handOver();
    return actions;
}

}  // namespace parlivo
