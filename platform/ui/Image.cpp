/*
 * Builds immutable Image objects from resource names, files, encoded bytes or a plain colour,
 * reading the size from the PNG or JPEG header. A named lookup runs through imageNamed,
 * candidateFiles, imageWithContentsOfFile and imageWithData down to readPixelSize, and each stage
 * fills in its own fields before the image is returned as const. Input that can't be read ends as
 * an empty image that still carries its name. The one shared state is the test's folder override,
 * guarded by a mutex. Only resizedTo decodes pixels, and only for a JPEG that has a path.
 */
#include "platform/ui/Image.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Color.h"
#include "platform/ui/JpegCodec.h"

namespace parlivo::ui {

namespace {

// Where a test pointed imageNamed.
struct ImagesFolderOverride {
    // Held both by the getter and by the setter, so a folder is never read half written.
    std::mutex mutex;
    // Unset means the bundle's own images folder; any string set here, even an empty one, replaces
    // it.
    std::optional<std::string> folder;
};

// Each byte is widened before the shift: a plain byte of 0x80 or more would be promoted to int and
// shifted into the sign bit. The caller must have checked that four bytes are there. 00 00 01 2C
// gives 300.
std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::uint32_t bigEndian16(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 8) | std::uint32_t{bytes[1]};
}

// Writes width and height only on success, so a caller's values survive a failed attempt.
bool readPngSize(const unsigned char* bytes, std::size_t length, double& width, double& height) {
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (length < 24 || !std::equal(kSignature.begin(), kSignature.end(), bytes) ||
        std::string_view(reinterpret_cast<const char*>(bytes + 12), 4) != "IHDR") {
        return false;
    }
    // The signature takes 8 bytes, the chunk length 4 and the type 4, which puts the width at 16
    // and the height at 20; the 24 bytes required above end exactly after the height.
    const std::uint32_t w = bigEndian32(bytes + 16);
    const std::uint32_t h = bigEndian32(bytes + 20);
    // PNG limits a side to 31 bits and forbids zero, so other values mean a damaged header.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool isStartOfFrame(unsigned char marker) {
    // SOF0 … SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments from the start of the file until a frame header gives the size. Each
// turn of the loop must begin on an 0xFF byte, and position never passes length.
bool readJpegSize(const unsigned char* bytes, std::size_t length, double& width, double& height) {
    if (length < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return false;
    }
    std::size_t position = 2;
    while (position < length) {
        if (bytes[position] != 0xFF) {
            return false;  // not at a marker: the file is damaged
        }
        while (position < length && bytes[position] == 0xFF) {
            ++position;  // fill bytes
        }
        // The fill bytes ran to the end of the data, so there is no marker code left to read.
        if (position >= length) {
            return false;
        }
        const unsigned char marker = bytes[position++];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a segment
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return false;  // end of image or image data before any frame header
        }
        // Position is at most length here, so the unsigned subtraction can't wrap round.
        if (length - position < 2) {
            return false;
        }
        const std::uint32_t segmentLength = bigEndian16(bytes + position);
        // The length counts its own two bytes, which makes 2 the smallest valid value, an empty
        // segment.
        if (segmentLength < 2) {
            return false;
        }
        // Only the seven bytes up to the width have to be present, not the whole segment, so data
        // cut right after the size can still be measured.
        if (isStartOfFrame(marker)) {
            // Length, precision, height, width.
            if (segmentLength < 7 || length - position < 7) {
                return false;
            }
            const std::uint32_t h = bigEndian16(bytes + position + 3);
            const std::uint32_t w = bigEndian16(bytes + position + 5);
            if (w == 0 || h == 0) {
                return false;
            }
            width = w;
            height = h;
            return true;
        }
        if (length - position < segmentLength) {
            return false;
        }
        // Position stands on the length field, which counts itself, so adding the length lands on
        // the next marker: a length of 16 skips 2 length bytes and 14 of content.
        position += segmentLength;
    }
    return false;
}

// The scale a file name's "@2x" / "@3x" suffix (before the extension) gives, else 1.
double scaleOfFileName(const std::string& fileName) {
    const std::string stem = std::filesystem::path(fileName).stem().string();
    if (stem.ends_with("@2x")) {
        return 2;
    }
    if (stem.ends_with("@3x")) {
        return 3;
    }
    return 1;
}

// Matches these exact spellings only. A name such as "icon.v2" counts as having no extension, so
// the known ones are appended to it whole.
bool hasImageExtension(const std::string& name) {
    const std::string extension = std::filesystem::path(name).extension().string();
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".PNG" ||
           extension == ".JPG" || extension == ".JPEG";
}

// Resource names stay inside the images folder.
bool isSafeResourceName(const std::string& name) {
    // Joining an absolute path to the folder would replace the folder altogether.
    if (name.empty() || name.front() == '/') {
        return false;
    }
    // Compares whole path components: "a..b.png" passes, while "a/../b.png" is refused even though
    // it would stay inside the folder.
    for (const auto& part : std::filesystem::path(name)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The files to try for a resource name, in order.
std::vector<std::string> candidateFiles(const std::string& name) {
    std::vector<std::string> extensions;
    std::string base = name;
    if (hasImageExtension(name)) {
        const auto dot = name.rfind('.');
        extensions.push_back(name.substr(dot));
        base = name.substr(0, dot);
    } else {
        extensions = {".png", ".jpg", ".jpeg"};
    }
    std::vector<std::string> suffixes{""};
    if (!base.ends_with("@2x") && !base.ends_with("@3x")) {
        suffixes = {"@2x", "@3x", ""};
    }
    std::vector<std::string> files;
    for (const auto& extension : extensions) {
        for (const auto& suffix : suffixes) {
            files.push_back(base + suffix + extension);
        }
    }
    return files;
}

}  // namespace

bool Image::readPixelSize(const unsigned char* bytes, std::size_t length, Format& format, double& width,
                          double& height) {
    // The outputs are cleared first and set together at the end, so a failure leaves no format
    // without a size.
    format = Format::None;
    width = 0;
    height = 0;
    if (bytes == nullptr) {
        return false;
    }
    double w = 0;
    double h = 0;
    if (readPngSize(bytes, length, w, h)) {
        format = Format::Png;
    } else if (readJpegSize(bytes, length, w, h)) {
        format = Format::Jpeg;
    } else {
        return false;
    }
    width = w;
    height = h;
    return true;
}

std::string Image::imagesFolder() {
    const auto override = SingleInstance<ImagesFolderOverride>::get();
    std::lock_guard lock(override->mutex);
    // The string is copied while the lock is held. The default path is worked out even when an
    // override is set, as value_or evaluates its argument first.
    return override->folder.value_or((std::filesystem::path(Sandbox::bundlePath()) / "images").string());
}

void Image::setImagesFolderForTesting(std::string folder) {
    const auto override = SingleInstance<ImagesFolderOverride>::get();
    std::lock_guard lock(override->mutex);
    override->folder = std::move(folder);
}

ImagePtr Image::imageNamed(const std::string& name) {
    if (isSafeResourceName(name)) {
        const std::filesystem::path folder = imagesFolder();
        for (const auto& file : candidateFiles(name)) {
            // With an error code the check returns false instead of throwing, and the next
            // candidate gets its turn.
            std::error_code error;
            const auto path = folder / file;
            // The first regular file wins even if its contents turn out unreadable; the result is
            // then an empty image, not the next candidate.
            if (std::filesystem::is_regular_file(path, error)) {
                auto image = std::const_pointer_cast<Image>(imageWithContentsOfFile(path.string()));
                // Replaces the file name set by the loader with the name asked for; path_ still
                // tells which file was found.
                image->name_ = name;
                return image;
            }
        }
    }
    auto image = std::shared_ptr<Image>(new Image());
    image->name_ = name;
    return image;
}

ImagePtr Image::imageWithContentsOfFile(const std::string& path) {
    std::optional<std::string> contents;
    try {
        contents = fileio::readFile(path);
    } catch (const std::system_error&) {
        contents.reset();  // unreadable reads as missing
    }
    // A missing and an unreadable file both become empty data, hence a 0 × 0 image that keeps its
    // path and file name.
    const Data data = contents ? Data(contents->begin(), contents->end()) : Data{};
    auto image = std::const_pointer_cast<Image>(imageWithData(data, scaleOfFileName(path)));
    image->path_ = path;
    image->name_ = std::filesystem::path(path).filename().string();
    return image;
}

ImagePtr Image::imageWithData(const Data& data, double scale) {
    auto image = std::shared_ptr<Image>(new Image());
    // size() divides by the scale, so zero, negative and NaN values become 1.
    image->scale_ = scale > 0 ? scale : 1;
    // The result can be ignored because a failed read has already set the fields to no format and
    // 0 × 0.
    readPixelSize(data.data(), data.size(), image->format_, image->pixelWidth_, image->pixelHeight_);
    return image;
}

ImagePtr Image::imageWithSize(Size size, std::string label) {
    auto image = std::shared_ptr<Image>(new Image());
    image->name_ = std::move(label);
    image->pixelWidth_ = std::max(0.0, size.width);
    image->pixelHeight_ = std::max(0.0, size.height);
    return image;
}

ImagePtr Image::imageFilledWithColor(Size size, double scale, bool opaque, const Color& color,
                                     std::string label) {
    // imageWithSize takes its size as pixels at scale 1, hence the multiplication: 10 × 5 points
    // at scale 2 store 20 × 10 pixels, and size() gives 10 × 5 again.
    auto image = std::const_pointer_cast<Image>(
        imageWithSize({size.width * scale, size.height * scale}, std::move(label)));
    image->scale_ = scale > 0 ? scale : 1;
    image->opaque_ = opaque;
    RgbPixels pixels;
    // The buffer holds whole pixels only, while the image keeps the fraction: a width of 10.5 gets
    // 10 columns.
    pixels.width = static_cast<int>(std::floor(image->pixelWidth_));
    pixels.height = static_cast<int>(std::floor(image->pixelHeight_));
    const auto count = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
    // Over black, blending is just a multiplication by alpha: red 1 at alpha 0.5 gives 127.5,
    // stored as 128. Without opacity the components stay unmultiplied and alpha is stored
    // separately below.
    const double coverage = opaque ? color.alpha() : 1;
    const auto byte = [](double component) {
        return static_cast<unsigned char>(std::lround(component * 255));
    };
    for (std::size_t pixel = 0; pixel < count; ++pixel) {
        for (const double component : {color.red(), color.green(), color.blue()}) {
            pixels.rgb.push_back(byte(component * coverage));
        }
    }
    if (!opaque) {
        pixels.alpha.assign(count, byte(color.alpha()));
    }
    image->drawnPixels_ = std::make_shared<const RgbPixels>(std::move(pixels));
    return image;
}

Size Image::size() const {
    return {pixelWidth_ / scale_, pixelHeight_ / scale_};
}

bool Image::isEmpty() const {
    return pixelWidth_ <= 0 || pixelHeight_ <= 0;
}

ImagePtr Image::imageWithRenderingMode(RenderingMode mode) const {
    // The copy shares the drawn pixels through their pointer; the original stays as it was.
    auto copy = std::shared_ptr<Image>(new Image(*this));
    copy->renderingMode_ = mode;
    return copy;
}

ImagePtr Image::resizableImageWithCapInsets(const EdgeInsets& insets) const {
    auto copy = std::shared_ptr<Image>(new Image(*this));
    copy->capInsets_ = insets;
    return copy;
}

ImagePtr Image::resizedTo(Size size) const {
    // Starts from a fresh image, so path, rendering mode, cap insets and opacity are not carried
    // over.
    auto copy = std::const_pointer_cast<Image>(imageWithSize(size, name_ + "@resized"));
    copy->format_ = format_;
    std::optional<RgbPixels> own;
    if (drawnPixels_) {
        own = *drawnPixels_;
    } else if (format_ == Format::Jpeg && !path_.empty()) {
        // The image keeps no encoded bytes, so the file is read again at this point.
        if (const auto file = fileio::readFile(path_)) {
            own = decodeJpeg(Data(file->begin(), file->end()));
        }
    }
    const int width = static_cast<int>(std::floor(copy->pixelWidth_));
    const int height = static_cast<int>(std::floor(copy->pixelHeight_));
    // A side under one point floors to 0 and leaves nothing to resample; the copy then has a size
    // but no pixels.
    if (own && width > 0 && height > 0) {
        copy->drawnPixels_ = std::make_shared<const RgbPixels>(resampled(*own, width, height));
    }
    return copy;
}

std::string Image::description() const {
    if (isEmpty()) {
        return (name_.empty() ? std::string("image") : name_) + " (empty)";
    }
    std::string text = name_ + " " + numberText(size().width) + "x" + numberText(size().height);
    if (scale_ != 1) {
        text += "@" + numberText(scale_) + "x";
    }
    return text;
}

}  // namespace parlivo::ui
