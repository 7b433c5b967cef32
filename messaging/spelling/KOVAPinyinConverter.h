#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlivo {

// Romanises Chinese characters (U+4E00 to U+9FA5) from the table "pinyin.bin" written at build
// time. A table that is missing, cut short, of another count, or whose offsets leave the
// string block or name a string without its NUL is not used (logged): every romanisation is
// then empty and `inited` stays false.
class KOVAPinyinConverter {
  public:
    static constexpr int kCharacterCount = 20902;
    static constexpr char16_t kFirstCharacter = 0x4E00;

    // Made on first use from the generated resources.
    static std::shared_ptr<KOVAPinyinConverter> sharedInstance();
    // A converter over the table file at `path` (tests and benchmarks).
    static std::shared_ptr<KOVAPinyinConverter> withTable(const std::string& path);

    // Every UTF-16 unit romanised in order; units outside the table pass unchanged. Empty for
    // an empty text or an unloaded table.
    std::string toPinyin(const std::string& text) const;
    // The unit's reading, or the unit itself outside the table.
    std::string pinyin(char16_t unit) const;
    // The table's reading of a unit of the table; none for any other unit or without a table.
    std::optional<std::string_view> reading(char16_t unit) const;
    bool inited() const { return inited_; }

  private:
    explicit KOVAPinyinConverter(const std::string& path);
    void load(const std::string& path);

    std::vector<std::int32_t> codeIndex_;
    std::string pinyin_;
    bool inited_ = false;
};

}  // namespace parlivo
