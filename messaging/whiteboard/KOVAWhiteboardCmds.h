#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

namespace parlivo {

// The whiteboard's command types on the wire.
enum KOVAWhiteboardCmdType : int {
    KOVAWhiteboardCmdTypePointStart = 1,
    KOVAWhiteboardCmdTypePointMove = 2,
    KOVAWhiteboardCmdTypePointEnd = 3,
    KOVAWhiteboardCmdTypeCancelLine = 4,
    KOVAWhiteboardCmdTypePacketID = 5,
    KOVAWhiteboardCmdTypeClearLines = 6,
    KOVAWhiteboardCmdTypeClearLinesAck = 7,
};

// A point of the own board (points) as a command, in units of the board's width.
std::string KOVAWhiteboardPointCmd(int type, ui::Point point, unsigned drawViewWidth);
// A command without coordinates (undo, clear, its answer).
std::string KOVAWhiteboardCmd(int type);
// The command that closes every packet.
std::string KOVAWhiteboardPacketEndCmd(std::uint64_t packetID);

// What a received packet does to the boards, in the order it does it.
struct KOVAWhiteboardAction {
    enum class Kind {
        AddPoints,       // to the peer board, as a new line or continuing its newest
        DeleteLastLine,  // of the peer board
        Clear,           // both boards
        ClearAndAnswer,  // both boards, then the answer is queued
    };
    Kind kind = Kind::AddPoints;
    std::vector<ui::Point> points;
    bool isNewLine = false;

    bool operator==(const KOVAWhiteboardAction&) const = default;
};

// Reads a packet for a board `drawViewWidth` points wide. Data that is not UTF-8 does nothing;
// pieces without ":" or of an unknown type are skipped; a value that is not a finite number,
// or is missing, reads as 0, and so does a coordinate that overflows once scaled to the board.
std::vector<KOVAWhiteboardAction> KOVAWhiteboardParseCmds(std::string_view data, unsigned drawViewWidth);

}  // namespace parlivo
