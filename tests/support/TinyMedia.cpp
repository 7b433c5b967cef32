#include "tests/support/TinyMedia.h"

#include <string>
#include <string_view>

#include <zlib.h>

#include "platform/core/Text.h"
#include "platform/ui/JpegData.h"

namespace parlivo::testing {
namespace {

void appendBigEndian(Data& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendText(Data& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Length, type, data and the CRC of type and data.
void appendChunk(Data& png, std::string_view type, const Data& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    Data typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    appendBigEndian(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

Data tinyJpeg(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    ui::RgbPixels pixels;
    pixels.width = width;
    pixels.height = height;
    for (int i = 0; i < width * height; ++i) {
        pixels.rgb.insert(pixels.rgb.end(), {red, green, blue});
    }
    return ui::encodeJpeg(pixels, 0.9);
}

Data tinyPng(std::uint32_t width, std::uint32_t height, std::uint8_t red, std::uint8_t green,
             std::uint8_t blue) {
    Data png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    Data header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
    appendChunk(png, "IHDR", header);

    Data rows;
    for (std::uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);  // filter type None
        for (std::uint32_t x = 0; x < width; ++x) {
            rows.insert(rows.end(), {red, green, blue});
        }
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Data compressed(size);
    compress2(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION);
    compressed.resize(size);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

Data silentMp3(int frames) {
    // Header FF FB 10 C0: MPEG-1 Layer III without CRC, 32 kbit/s, 44.1 kHz, no padding, mono.
    // A frame is 144 * 32000 / 44100 = 104 bytes; all-zero side information codes silence.
    constexpr std::size_t kFrameSize = 104;
    Data mp3;
    for (int frame = 0; frame < frames; ++frame) {
        mp3.insert(mp3.end(), {0xFF, 0xFB, 0x10, 0xC0});
        mp3.resize(mp3.size() + kFrameSize - 4, 0);
    }
    return mp3;
}

Data tinyPdf() {
    const char* objects[] = {
        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
        "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n",
        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\nendobj\n",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string offsets;
    for (const char* object : objects) {
        offsets += text::format("%010zu 00000 n \n", pdf.size());
        pdf += object;
    }
    const auto xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n" + offsets;
    pdf += text::format("trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n%zu\n%%%%EOF\n", xref);
    Data bytes;
    appendText(bytes, pdf);
    return bytes;
}

Data tinyMp4() {
    Data mp4;
    appendBigEndian(mp4, 20);
    appendText(mp4, "ftypisom");
    appendBigEndian(mp4, 0x200);
    appendText(mp4, "isom");
    return mp4;
}

}  // namespace parlivo::testing
