#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Writes dictionary packages as the content server delivers them, unpacked into the
// dictionary folder or as a zip whose entries sit at the folder's top: one word file per word,
// "word/<L>/_<w>.xml" or "word/<L>/_-<w>.xml" (w the word in lower case, L its first
// character in upper case), described entry by entry:
//
//     DictionaryPackageBuilder dict;
//     dict.word("apple", {DictEntry("ap-ple").phonetic("ˈæpl").variant("[复] apples")
//                             .category(DictCategory("n.").sense(DictSense("苹果")
//                                 .example("an apple a day", "一天一个苹果")))});
//     dict.write();
//
// An element given once is written once, so the reader gives it as a dictionary; given twice
// or more it becomes a list.
namespace parlivo::testing {

class DictSense {
  public:
    explicit DictSense(std::string description = "");
    // One "gram" element; two or more make a list.
    DictSense& gram(std::string gram);
    DictSense& example(std::string source, std::string target);
    // An example that is text only.
    DictSense& plainExample(std::string text);
    std::string xml() const;

  private:
    std::string description_;
    std::vector<std::string> grams_;
    std::vector<std::string> examples_;
};

class DictCategory {
  public:
    explicit DictCategory(std::string cat, std::string gram = "");
    DictCategory& sense(DictSense sense);
    std::string xml() const;

  private:
    std::string cat_;
    std::string gram_;
    std::vector<DictSense> senses_;
};

class DictPhrase {
  public:
    explicit DictPhrase(std::string word);
    DictPhrase& sense(DictSense sense);
    std::string xml() const;

  private:
    std::string word_;
    std::vector<DictSense> senses_;
};

class DictEntry {
  public:
    explicit DictEntry(std::string headword);
    DictEntry& phonetic(std::string phonetic);
    // The variant as a text.
    DictEntry& variant(std::string text);
    // The variant as "phonetic" children; one child is a single dictionary, more a list.
    DictEntry& variantPhonetics(std::vector<std::string> phonetics);
    DictEntry& category(DictCategory category);
    DictEntry& phrase(DictPhrase phrase);
    std::string xml() const;

    // A large entry for benchmarks: `senses` senses with an example each, spread over
    // categories of ten senses, and a phrase.
    static DictEntry large(const std::string& headword, int senses);

  private:
    std::string headword_;
    std::optional<std::string> phonetic_;
    std::optional<std::string> variant_;
    std::vector<DictCategory> categories_;
    std::vector<DictPhrase> phrases_;
};

class DictionaryPackageBuilder {
  public:
    enum class FileName { Underscore, UnderscoreDash };  // "_<w>.xml", "_-<w>.xml"

    // The word file of `word` (as the search normalises it) holding these entries.
    DictionaryPackageBuilder& word(const std::string& word, std::vector<DictEntry> entries,
                                   FileName name = FileName::Underscore);
    // The word file of `word` with these bytes.
    DictionaryPackageBuilder& wordFile(const std::string& word, std::string raw,
                                       FileName name = FileName::Underscore);

    // "word/<L>/_<w>.xml" or "word/<L>/_-<w>.xml" below the folder.
    static std::string wordFilePath(const std::string& word, FileName name = FileName::Underscore);
    // The word file of these entries.
    static std::string wordXml(const std::vector<DictEntry>& entries);

    // Writes the package under the dictionary folder; answers the folder.
    std::string write() const;
    void writeTo(const std::string& folder) const;
    void writeZip(const std::string& zipPath) const;

  private:
    std::vector<std::pair<std::string, std::string>> files_;
};

}  // namespace parlivo::testing
