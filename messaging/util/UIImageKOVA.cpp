/*
 * Loads images by name and shrinks them before upload. An upload goes from choosing a pixel
 * budget, to turning that budget into a target size, to fitting the image inside it, to drawing
 * the copy; an image that already fits drops out early and is returned as the same object. Nothing
 * here enlarges an image on the upload route. The scaling functions read the size at once, so they
 * need a non-null image.
 */
#include "messaging/util/UIImageKOVA.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "messaging/util/KOVADevice.h"
#include "platform/chatkit/ChatKitChartletCatalog.h"

namespace parlivo::UIImageKOVA {

namespace {

constexpr double kPanoramaMaxPixels = 4000000;
constexpr double kPanoramaRatio = 3;
constexpr double kScaleTolerance = 0.01;

}  // namespace

ui::ImagePtr fetchChartlet_chartletId(const std::string& chartletId, const std::string& catalog) {
    if (!ChatKitChartletCatalog::isPlainName(chartletId) || !ChatKitChartletCatalog::isPlainName(catalog)) {
        spdlog::error("sticker not loaded: its catalog or name is not a plain name");
        return nullptr;
    }
    if (catalog == "default") {
        return ui::Image::imageNamed(chartletId);
    }
    return ChatKitChartletCatalog::image(chartletId, catalog);
}

ui::ImagePtr imageForUpload(const ui::ImagePtr& image, double maxPixels) {
    const auto size = image->size();
    // Multiplying avoids a division by a zero side. Exactly 3 to 1 is not a panorama: 3000 by 1000
    // fails, 3001 by 1000 passes.
    const bool panorama =
        size.width > kPanoramaRatio * size.height || size.height > kPanoramaRatio * size.width;
    if (size.width * size.height > maxPixels && panorama) {
        // For example, 6000 by 1500 with a budget of 1228800 comes out at 4000 by 1000, so its
        // short side stays legible.
        return scaleWithMaxPixels(image, kPanoramaMaxPixels);
    }
    return scaleWithMaxPixels(image, maxPixels);
}

ui::ImagePtr scaleWithMaxPixels(const ui::ImagePtr& image, double maxPixels) {
    const auto size = image->size();
    const double pixels = size.width * size.height;
    if (maxPixels == 0 || pixels < maxPixels) {
        return image;
    }
    // The square root turns a ratio of areas into one of sides: 2560 by 1920 against 1228800
    // pixels is 4 times too large, so both sides are halved to 1280 by 960.
    const double factor = std::sqrt(pixels / maxPixels);
    if (std::fabs(factor - 1) <= kScaleTolerance) {
        return image;
    }
    return scaleToSize(image, {size.width / factor, size.height / factor});
}

ui::ImagePtr scaleToSize(const ui::ImagePtr& image, ui::Size size) {
    const auto own = image->size();
    if (own.width <= size.width && own.height <= size.height) {
        return image;
    }
    // Keeps zeros out of the divisions below. It comes after the fit test, so an image of 0 by 0
    // has already been returned as fitting.
    if (own.width == 0 || own.height == 0 || size.width == 0 || size.height == 0) {
        return nullptr;
    }
    const double ownRatio = own.width / own.height;
    // The tighter side decides: 400 by 200 into 100 by 100 has ratio 2 against 1, so the width is
    // the limit and the result is 100 by 50.
    const ui::Size fitted = ownRatio <= size.width / size.height
                                ? ui::Size{size.height * ownRatio, size.height}
                                : ui::Size{size.width, size.width / ownRatio};
    return drawImageWithSize(image, fitted);
}

ui::ImagePtr drawImageWithSize(const ui::ImagePtr& image, ui::Size size) {
    // Rounding down, not to nearest, keeps the copy within the size asked for.
    return image->resizedTo({std::floor(size.width), std::floor(size.height)});
}

ui::ImagePtr fixOrientation(const ui::ImagePtr& image) {
    return image;
}

ui::ImagePtr imageForAvatarUpload(const ui::ImagePtr& image) {
    return fixOrientation(imageForUpload(image, KOVADevice::currentDevice()->suggestImagePixels()));
}

ui::ImagePtr fetchImage(const std::string& imageNameOrPath) {
    auto named = ui::Image::imageNamed(imageNameOrPath);
    return named->isEmpty() ? ui::Image::imageWithContentsOfFile(imageNameOrPath) : named;
}

}  // namespace parlivo::UIImageKOVA
