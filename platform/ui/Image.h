#pragma once

#include <memory>
#include <string>

#include "platform/core/Data.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/RgbPixels.h"

namespace parlivo::ui {

class Color;
class Image;
// Images are shared and never change once made; a view's "no image" is a null pointer.
using ImagePtr = std::shared_ptr<const Image>;

// An image as far as layout and snapshots need it: where it came from and its size. Pixels
// are never decoded; the pixel size is read from the PNG (IHDR) or JPEG (SOF) header. A file
// that is missing, truncated or not a PNG or JPEG gives an empty image (0 × 0), never an error.
class Image {
  public:
    enum class Format { None, Png, Jpeg };
    enum class RenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

    // An image resource of the bundle, looked up in <bundlePath>/images/. The name may carry
    // an extension (".png", ".jpg", ".jpeg") and a scale suffix ("nav_back@2x.png"). Without a
    // scale suffix "@2x" is tried first, then "@3x", then the plain name (the device's scale
    // is 2); without an extension ".png", then ".jpg", then ".jpeg". The scale is the one of
    // the file found (1 for a plain name). Never null: a missing resource gives an empty image
    // that keeps the name.
    static ImagePtr imageNamed(const std::string& name);
    // The folder imageNamed reads: <bundlePath>/images unless a test points it elsewhere.
    static std::string imagesFolder();
    static void setImagesFolderForTesting(std::string folder);
    // An image file, scale 1 (or the "@2x"/"@3x" suffix of its file name). Never null.
    static ImagePtr imageWithContentsOfFile(const std::string& path);
    // An image from encoded bytes (a download), scale 1. Never null.
    static ImagePtr imageWithData(const Data& data, double scale = 1);
    // An image drawn by the toolkit itself (a resized copy, a colour swatch): the size in
    // points, scale 1, and a label for snapshots.
    static ImagePtr imageWithSize(Size size, std::string label);
    // `size` points at `scale` filled with the colour, as drawn into an image context made
    // opaque or not: an opaque one keeps no alpha (the colour lies over the black it starts
    // with), another keeps the colour's alpha in every pixel.
    static ImagePtr imageFilledWithColor(Size size, double scale, bool opaque, const Color& color,
                                         std::string label);

    // The resource name (imageNamed), else the file name of the path, else the label.
    const std::string& name() const { return name_; }
    // The file read; empty for images from data or drawn ones.
    const std::string& path() const { return path_; }
    Format format() const { return format_; }
    double pixelWidth() const { return pixelWidth_; }
    double pixelHeight() const { return pixelHeight_; }
    double scale() const { return scale_; }
    // In points: pixels / scale.
    Size size() const;
    // No pixels: missing, unreadable, or 0 × 0.
    bool isEmpty() const;
    // Drawn in an opaque context; false for every image read from a file or data.
    bool isOpaque() const { return opaque_; }

    RenderingMode renderingMode() const { return renderingMode_; }
    ImagePtr imageWithRenderingMode(RenderingMode mode) const;
    // Stretchable image: the caps are kept, the middle stretches.
    const EdgeInsets& capInsets() const { return capInsets_; }
    ImagePtr resizableImageWithCapInsets(const EdgeInsets& insets) const;
    // A copy drawn stretched over `size` points, scale 1; the name becomes
    // "<name>@resized". It carries the pixels drawn when the picture's own are known (a drawn
    // image's, or a JPEG file's).
    ImagePtr resizedTo(Size size) const;
    // The pixels of a drawn image; none for one read from a file or data (decode those).
    const std::shared_ptr<const RgbPixels>& drawnPixels() const { return drawnPixels_; }

    // "name 40x40@2x" style text for snapshots.
    std::string description() const;

    // Reads the pixel size from the first bytes of a PNG or a JPEG. False (and 0 × 0) when
    // the bytes are not one of those or are cut before the size.
    static bool readPixelSize(const unsigned char* bytes, std::size_t length, Format& format, double& width,
                              double& height);

  private:
    Image() = default;

    std::string name_;
    std::string path_;
    Format format_ = Format::None;
    double pixelWidth_ = 0;
    double pixelHeight_ = 0;
    double scale_ = 1;
    bool opaque_ = false;
    RenderingMode renderingMode_ = RenderingMode::Automatic;
    EdgeInsets capInsets_;
    std::shared_ptr<const RgbPixels> drawnPixels_;
};

}  // namespace parlivo::ui
