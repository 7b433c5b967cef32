#include "tests/support/TinyMedia.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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

namespace {

// A PDF of `pages` empty pages; `trailerExtra` goes into the trailer dictionary.
Data pdfWithPages(int pages, std::string_view trailerExtra) {
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int page = 0; page < pages; ++page) {
        kids += text::format(page == 0 ? "%d 0 R" : " %d 0 R", page + 3);
    }
    objects.push_back(text::format("<< /Type /Pages /Kids [%s] /Count %d >>", kids.c_str(), pages));
    for (int page = 0; page < pages; ++page) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    }
    std::string pdf = "%PDF-1.4\n";
    std::string offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        offsets += text::format("%010zu 00000 n \n", pdf.size());
        pdf += text::format("%zu 0 obj\n%s\nendobj\n", index + 1, objects[index].c_str());
    }
    const auto xref = pdf.size();
    pdf += text::format("xref\n0 %zu\n0000000000 65535 f \n", objects.size() + 1) + offsets;
    pdf += text::format("trailer\n<< /Size %zu /Root 1 0 R%s >>\nstartxref\n%zu\n%%%%EOF\n",
                        objects.size() + 1, std::string(trailerExtra).c_str(), xref);
    Data bytes;
    appendText(bytes, pdf);
    return bytes;
}

}  // namespace

Data tinyPdf(int pages) {
    return pdfWithPages(pages, "");
}

Data encryptedPdf() {
    return pdfWithPages(1, " /Encrypt << /Filter /Standard /V 1 /R 2 /O <00> /U <00> /P -4 >>");
}

Data truncatedPdf() {
    Data pdf = tinyPdf(2);
    pdf.resize(pdf.size() / 2);
    return pdf;
}

Data tinyMp4() {
    // One "ftyp" box of 20 bytes: brand "isom", version 0x200, compatible with "isom". Written
    // whole: GCC 12 at -O3 wrongly reports an overflow when small appends grow an empty vector.
    static constexpr std::uint8_t kBox[] = {0,   0,   0, 20, 'f', 't', 'y', 'p', 'i', 's',
                                            'o', 'm', 0, 0,  2,   0,   'i', 's', 'o', 'm'};
    return Data(std::begin(kBox), std::end(kBox));
}

}  // namespace parlivo::testing
