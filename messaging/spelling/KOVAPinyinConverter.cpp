/*
 * Loads a binary table that maps the UTF-16 units from U+4E00 to U+9FA5 to romanised strings, and
 * looks units up in it. The constructor runs load, which sets the offsets, the string block and
 * the flag together once its checks have passed, so a lookup can index without checking again. The
 * lookup itself is reading; pinyin and toPinyin build on it, and without a table the first gives
 * back the unit itself, the second an empty string.
 */
#include "messaging/spelling/KOVAPinyinConverter.h"

#include <filesystem>

#include <spdlog/spdlog.h>
#include <unicode/unistr.h>

#include "platform/core/FileIo.h"
#include "platform/core/IcuText.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

// Two 32-bit integers: the character count at byte 0 and the size of the string block at byte 4.
constexpr std::size_t kHeaderSize = 8;

// Little-endian on any host: it starts at the highest byte and shifts down, so A6 51 00 00 gives
// 0x51A6, which is 20902. The caller makes sure that four bytes exist at `at`.
std::int32_t readInt(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(index)]);
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::shared_ptr<KOVAPinyinConverter> KOVAPinyinConverter::sharedInstance() {
    return SingleInstance<KOVAPinyinConverter>::get(
        [] { return withTable(Sandbox::generatedResourcesPath() + "/pinyin.bin"); });
}

std::shared_ptr<KOVAPinyinConverter> KOVAPinyinConverter::withTable(const std::string& path) {
    return std::shared_ptr<KOVAPinyinConverter>(new KOVAPinyinConverter(path));
}

KOVAPinyinConverter::KOVAPinyinConverter(const std::string& path) {
    load(path);
}

void KOVAPinyinConverter::load(const std::string& path) {
    std::optional<std::string> bytes;
    try {
        bytes = fileio::readFile(path);
    } catch (const std::exception& error) {
        spdlog::error("pinyin table unreadable: {}", error.what());
        return;
    }
    if (!bytes) {
        return;  // no table: every romanisation is empty
    }
    const auto reject = [&path](const char* why) {
        spdlog::error("pinyin table {} not used: {}", path, why);
    };
    // The size comes first, since readInt does not check its range.
    if (bytes->size() < kHeaderSize || readInt(*bytes, 0) != kCharacterCount) {
        reject("its header is not a table of 20902 characters");
        return;
    }
    const std::int32_t blockSize = readInt(*bytes, 4);
    // 8 + 4 * 20902 = 83616, the byte where the string block starts.
    const std::size_t tableEnd = kHeaderSize + 4 * static_cast<std::size_t>(kCharacterCount);
    // A negative size has to go before the cast, which would turn it into a huge one, and a zero
    // size before block.back() below.
    if (blockSize <= 0 || bytes->size() < tableEnd + static_cast<std::size_t>(blockSize)) {
        reject("it is shorter than it declares");
        return;
    }
    std::string block = bytes->substr(tableEnd, static_cast<std::size_t>(blockSize));
    // Every offset then finds its NUL inside the block.
    if (block.back() != '\0') {
        reject("its string block does not end with a NUL");
        return;
    }
    std::vector<std::int32_t> offsets(kCharacterCount);
    for (int index = 0; index < kCharacterCount; ++index) {
        offsets[static_cast<std::size_t>(index)] =
            readInt(*bytes, kHeaderSize + 4 * static_cast<std::size_t>(index));
        if (offsets[static_cast<std::size_t>(index)] < 0 ||
            offsets[static_cast<std::size_t>(index)] >= blockSize) {
            reject("an offset leaves the string block");
            return;
        }
    }
    codeIndex_ = std::move(offsets);
    pinyin_ = std::move(block);
    inited_ = true;
}

std::string KOVAPinyinConverter::pinyin(char16_t unit) const {
    const auto spelling = reading(unit);
    return spelling ? std::string(*spelling) : toUtf8(icu::UnicodeString(static_cast<UChar>(unit)));
}

std::optional<std::string_view> KOVAPinyinConverter::reading(char16_t unit) const {
    // A unit below U+4E00 wraps round to a huge number, so the one comparison below covers both
    // ends. U+9FA5 gives 20901, the last index.
    const auto index = static_cast<unsigned>(unit) - kFirstCharacter;
    if (index >= static_cast<unsigned>(kCharacterCount) || !inited_) {
        return std::nullopt;
    }
    // The view runs to the next NUL and points into pinyin_, so it must not outlive the converter.
    return std::string_view(pinyin_.c_str() + codeIndex_[index]);
}

std::string KOVAPinyinConverter::toPinyin(const std::string& text) const {
    if (text.empty() || !inited_) {
        return {};
    }
    const auto units = icu::UnicodeString::fromUTF8(text);
    icu::UnicodeString result;
    for (int32_t at = 0; at < units.length(); ++at) {
        const char16_t unit = units.charAt(at);
        if (const auto spelling = reading(unit)) {
            result.append(icu::UnicodeString::fromUTF8(*spelling));
        } else {
            result.append(static_cast<UChar>(unit));  // a surrogate pair stays whole
        }
    }
    return toUtf8(result);
}

}  // namespace parlivo
