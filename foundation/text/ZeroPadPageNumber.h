#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

// The page number as decimal text padded to three digits (7 -> "007", 42 -> "042"); numbers
// of three digits or more stay as they are. Page file names of a book package use it.
std::string zeroPadPageNumber(std::int32_t pageNumber);

}  // namespace parlivo
