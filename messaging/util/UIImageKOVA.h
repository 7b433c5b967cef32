#pragma once

#include <string>

#include "platform/ui/Image.h"

namespace parlivo::UIImageKOVA {

// The picture of a sticker: an application image for the catalog "default", else the file of
// the sticker in the kit's catalog folder (the screen's @3x or @2x file first). None when the
// catalog or the sticker names more than one plain path component ("/" or ".."), as a peer's
// message may, or when no file exists.
ui::ImagePtr fetchChartlet_chartletId(const std::string& chartletId, const std::string& catalog);

// Upload preparation. Sizes are the image's points; a scaled copy is drawn at scale 1.
// Over `maxPixels`, a panorama (one side more than 3 times the other) keeps up to 4,000,000
// pixels, any other image `maxPixels`.
ui::ImagePtr imageForUpload(const ui::ImagePtr& image, double maxPixels);
// The image itself when `maxPixels` is 0, the image has fewer pixels, or shrinking would change
// each side by 1 % at most; else a copy scaled by the same factor on both sides.
ui::ImagePtr scaleWithMaxPixels(const ui::ImagePtr& image, double maxPixels);
// The image itself when it fits; none when a side (its own or the target's) is 0; else a copy
// that fits inside the size with the image's aspect ratio.
ui::ImagePtr scaleToSize(const ui::ImagePtr& image, ui::Size size);
// A copy drawn at the size, each side rounded down to a whole point.
ui::ImagePtr drawImageWithSize(const ui::ImagePtr& image, ui::Size size);
// The image upright. Images here carry no orientation of their own: they are always upright.
ui::ImagePtr fixOrientation(const ui::ImagePtr& image);
// An avatar within the device's suggested pixel budget, upright.
ui::ImagePtr imageForAvatarUpload(const ui::ImagePtr& image);
// The application image of that name, else the image in the file at that path.
ui::ImagePtr fetchImage(const std::string& imageNameOrPath);

}  // namespace parlivo::UIImageKOVA
