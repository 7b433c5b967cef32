/*
 * Converts between packed RGB bytes, three per pixel with no row padding, and JPEG data in memory.
 * Both directions keep libjpeg's order: install the error manager, set the jump point, create the
 * codec object, configure it, start, move one scanline at a time, finish, destroy. A fatal library
 * error lands at the jump point, where the codec object is destroyed and an empty result returned.
 */
#include "platform/ui/JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace parlivo::ui {

namespace {

// libjpeg reports fatal errors through a callback that must not return: jump back out.
struct ErrorManager {
    // Must stay the first member: onFatalError casts libjpeg's pointer to it back to the whole
    // struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onFatalError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Replaces libjpeg's default handler, which prints messages to stderr.
void ignoreMessage(j_common_ptr) {}

}  // namespace

Data encodeJpeg(const RgbPixels& pixels, double quality) {
    // The product is taken in size_t, so large dimensions do not overflow int. A 4 × 2 picture
    // needs at least 24 bytes; bytes beyond that are ignored.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgb.size() <
            static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 3) {
        return {};
    }
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    errors.base.output_message = ignoreMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(pixels.width);
    info.image_height = static_cast<JDIMENSION>(pixels.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // A quality of 0.75 becomes libjpeg's 75, and values outside 0 to 1 are clamped first. TRUE
    // keeps the quantization tables within baseline limits.
    jpeg_set_quality(&info, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)), TRUE);
    jpeg_start_compress(&info, TRUE);
    const auto stride = static_cast<std::size_t>(pixels.width) * 3;
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<unsigned char*>(pixels.rgb.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocates the buffer with malloc and leaves it to the caller, so destroying
    // the compressor does not release it.
    Data data(buffer, buffer + size);
    std::free(buffer);
    return data;
}

std::optional<RgbPixels> decodeJpeg(const Data& bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    errors.base.output_message = ignoreMessage;
    RgbPixels pixels;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    // Has to come after the header is read, which sets a default, and before decompression starts.
    // The stride below relies on three components per pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    pixels.width = static_cast<int>(info.output_width);
    pixels.height = static_cast<int>(info.output_height);
    const auto stride = static_cast<std::size_t>(pixels.width) * 3;
    pixels.rgb.resize(stride * static_cast<std::size_t>(pixels.height));
    while (info.output_scanline < info.output_height) {
        unsigned char* row = pixels.rgb.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // A stream cut short is a warning to libjpeg; it counts as no picture here.
    const bool whole = errors.base.num_warnings == 0;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return whole ? std::optional<RgbPixels>(std::move(pixels)) : std::nullopt;
}

}  // namespace parlivo::ui
