#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Color.h"

namespace parlivo::UIColorHex {

// The application's palette; every colour is opaque.
ui::Color colorMainBg();         // EEEEEE
ui::Color colorSeparateLine();   // E7E7E7
ui::Color colorSeparateLine2();  // E6E6E6
ui::Color colorNaviLine();       // DDDDDD
ui::Color colorNaviBg();         // F8F8F8
ui::Color colorNaviTintBg();     // 2185D5, the accent blue
ui::Color colorFontDark();       // 333333
ui::Color colorFontMiddle();     // 666666
ui::Color colorFontLight();      // A5A5A5

// 0xRRGGBB; bits above the 24th are ignored.
ui::Color colorWithHex_alpha(std::uint32_t hex, double alpha);

// "#2185D5", "0x2185d5" or "2185D5", blanks around it allowed. Anything else that is not six
// characters after the prefix gives the clear colour; a pair that does not start with a hex
// digit reads as 0.
ui::Color colorWithHexString_alpha(const std::string& text, double alpha);
ui::Color colorWithHexString(const std::string& text);

}  // namespace parlivo::UIColorHex
