#pragma once

#include <cstdint>

#include "platform/core/Value.h"

// Small but well-formed media files for book packages in tests.
namespace parlivo::testing {

// An 8-bit RGB PNG of the given pixel size filled with one colour.
Data tinyPng(std::uint32_t width, std::uint32_t height, std::uint8_t red, std::uint8_t green,
             std::uint8_t blue);
// A baseline JPEG of the given pixel size filled with one colour (libjpeg, quality 0.9).
Data tinyJpeg(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// MPEG-1 Layer III, 32 kbit/s, 44.1 kHz mono frames of silence (about 26 ms each).
Data silentMp3(int frames = 4);
// A PDF of empty pages (one by default).
Data tinyPdf(int pages = 1);
// A one-page PDF whose trailer names an encryption dictionary (a password is needed).
Data encryptedPdf();
// The first half of a two-page PDF: no cross-reference table, no end marker.
Data truncatedPdf();
// An MP4 file-type box only: enough for a file that is named and passed around, not played.
Data tinyMp4();

}  // namespace parlivo::testing
