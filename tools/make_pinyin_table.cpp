// Writes the romanisation table the spelling code reads: one toneless lower-case reading per
// character from U+4E00 to U+9FA5, taken from ICU's Han-Latin transliterator, empty for a
// character without one. Format (signed 32-bit little-endian integers): the character count
// (20902), the byte size S of the string block, 20902 offsets into the block, then the block
// of NUL-terminated readings (each distinct reading once).
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

constexpr std::int32_t kFirst = 0x4E00;
constexpr std::int32_t kCount = 20902;

void writeInt(std::ofstream& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
    out.write(bytes, 4);
}

// Letters a-z only; anything else (the character itself, when ICU has no reading) is no reading.
std::string reading(icu::Transliterator& transliterator, std::int32_t codePoint) {
    icu::UnicodeString text(static_cast<UChar32>(codePoint));
    transliterator.transliterate(text);
    std::string utf8;
    text.toLower().toUTF8String(utf8);
    std::string letters;
    for (const char c : utf8) {
        if (c >= 'a' && c <= 'z') {
            letters += c;
        } else if (c != ' ') {
            return {};
        }
    }
    return letters;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_pinyin_table OUTPUT\n";
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transliterator) {
        std::cerr << "make_pinyin_table: ICU has no Han-Latin transliterator: " << u_errorName(status)
                  << '\n';
        return 1;
    }
    std::string block;
    std::map<std::string, std::int32_t> placed;
    std::vector<std::int32_t> offsets;
    for (std::int32_t index = 0; index < kCount; ++index) {
        const auto text = reading(*transliterator, kFirst + index);
        const auto found = placed.find(text);
        if (found != placed.end()) {
            offsets.push_back(found->second);
            continue;
        }
        const auto offset = static_cast<std::int32_t>(block.size());
        placed.emplace(text, offset);
        offsets.push_back(offset);
        block += text;
        block += '\0';
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    writeInt(out, kCount);
    writeInt(out, static_cast<std::int32_t>(block.size()));
    for (const auto offset : offsets) {
        writeInt(out, offset);
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    if (!out) {
        std::cerr << "make_pinyin_table: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
