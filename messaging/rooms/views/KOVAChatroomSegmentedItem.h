#pragma once

#include <string>

namespace parlivo {

// One segment of the live room's bar: its title.
struct KOVAChatroomSegmentedItem {
    std::string showName;
};

}  // namespace parlivo
