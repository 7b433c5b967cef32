#pragma once

#include <cstddef>

namespace parlivo::ui {

// A range of a text in UTF-16 units, as the platform counted characters (an emoji is two).
struct Range {
    std::size_t location = 0;
    std::size_t length = 0;

    constexpr std::size_t end() const { return location + length; }
    constexpr bool contains(std::size_t index) const { return index >= location && index < end(); }
    bool operator==(const Range&) const = default;
};

}  // namespace parlivo::ui
