#include "messaging/rooms/KOVAChatroomCover.h"

#include <gtest/gtest.h>

namespace parlivo::testing {
namespace {

// The published 64-bit FNV-1a values of "", "a" and "foobar" end in 0x25, 0x8c and 0xe8: a
// 32-bit hash, plain FNV-1 or a hash of another encoding picks other covers.
TEST(KOVAChatroomCoverTest, TheCoverIsTheRoomIdsFnv1aHashModuloEight) {
    const struct {
        std::string roomId;
        std::size_t index;
    } cases[] = {{"", 5}, {"a", 4}, {"foobar", 0}, {"1001", 7}, {"直播间", 0}, {"room-7", 6}};
    for (const auto& row : cases) {
        EXPECT_EQ(KOVAChatroomCover::index(row.roomId), row.index) << row.roomId;
    }
    EXPECT_EQ(KOVAChatroomCover::imageName("1001"), "chatroom_cover_page_7");
}

}  // namespace
}  // namespace parlivo::testing
