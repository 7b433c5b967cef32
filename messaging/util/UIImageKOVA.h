#pragma once

#include <string>

#include "platform/ui/Image.h"

namespace parlivo::UIImageKOVA {

// The picture of a sticker: an application image for the catalog "default", else the file of
// the sticker in the kit's catalog folder (the screen's @3x or @2x file first). None when the
// catalog or the sticker names more than one plain path component ("/" or ".."), as a peer's
// message may, or when no file exists.
ui::ImagePtr fetchChartlet_chartletId(const std::string& chartletId, const std::string& catalog);

}  // namespace parlivo::UIImageKOVA
