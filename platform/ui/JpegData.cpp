/*
 * Picks the first available source of pixels for an image and hands it to encodeJpeg: drawn
 * pixels, then the decoded file, then plain white.
 */
#include "platform/ui/JpegData.h"

#include "platform/core/FileIo.h"

namespace parlivo::ui {

Data UIImageJPEGRepresentation(const ImagePtr& image, double quality) {
    if (!image || image->isEmpty()) {
        return {};
    }
    if (const auto& drawn = image->drawnPixels()) {
        return encodeJpeg(*drawn, quality);
    }
    if (!image->path().empty()) {
        // A file that cannot be read, or that decodeJpeg rejects, falls through to the white
        // picture below.
        if (const auto file = fileio::readFile(image->path())) {
            if (auto pixels = decodeJpeg(Data(file->begin(), file->end()))) {
                return encodeJpeg(*pixels, quality);
            }
        }
    }
    RgbPixels white;
    white.width = static_cast<int>(image->pixelWidth());
    white.height = static_cast<int>(image->pixelHeight());
    white.rgb.assign(static_cast<std::size_t>(white.width) * static_cast<std::size_t>(white.height) * 3, 255);
    return encodeJpeg(white, quality);
}

}  // namespace parlivo::ui
