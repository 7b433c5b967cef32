/*
 * Builds dictionary word files as XML text and writes them out as a folder or a zip. Senses,
 * categories, phrases and entries gather their parts through chained setters, and xml() turns them
 * into text from the outside in, an outer part joining the XML of its inner ones. The package
 * builder renders a word as soon as it is added and keeps pairs of path and contents; nothing
 * reaches the disk before write(), writeTo() or writeZip().
 */
#include "tests/support/packages/DictionaryPackageBuilder.h"

#include <filesystem>

#include "fixtures/PackageFiles.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/Text.h"
#include "platform/core/TextCase.h"

namespace parlivo::testing {
namespace {

// Takes parts of any type with an xml() method. They follow one another in the order they were
// added, and an empty list gives an empty string.
template <typename Part>
std::string joinedXml(const std::vector<Part>& parts) {
    std::string xml;
    for (const auto& part : parts) {
        xml += part.xml();
    }
    return xml;
}

}  // namespace

// --- DictSense ---

DictSense::DictSense(std::string description) : description_(std::move(description)) {}

DictSense& DictSense::gram(std::string gram) {
    grams_.push_back(std::move(gram));
    return *this;
}

// Kept as finished XML, so that paired and text-only examples share one list and keep their order.
DictSense& DictSense::example(std::string source, std::string target) {
    examples_.push_back("<example>" + xmlTextElement("source", source) + xmlTextElement("target", target) +
                        "</example>");
    return *this;
}

DictSense& DictSense::plainExample(std::string text) {
    examples_.push_back(xmlTextElement("example", text));
    return *this;
}

// The order is fixed as grams, description, examples, whatever order the setters were called in.
// An empty description writes no element.
std::string DictSense::xml() const {
    std::string xml = "<sense>";
    for (const auto& gram : grams_) {
        xml += xmlTextElement("gram", gram);
    }
    if (!description_.empty()) {
        xml += xmlTextElement("description", description_);
    }
    for (const auto& example : examples_) {
        xml += example;
    }
    return xml + "</sense>";
}

// --- DictCategory ---

DictCategory::DictCategory(std::string cat, std::string gram)
    : cat_(std::move(cat)), gram_(std::move(gram)) {}

DictCategory& DictCategory::sense(DictSense sense) {
    senses_.push_back(std::move(sense));
    return *this;
}

std::string DictCategory::xml() const {
    std::string xml = "<category>" + xmlTextElement("cat", cat_);
    // An empty gram leaves the element out instead of writing an empty one.
    if (!gram_.empty()) {
        xml += xmlTextElement("gram", gram_);
    }
    return xml + joinedXml(senses_) + "</category>";
}

// --- DictPhrase ---

DictPhrase::DictPhrase(std::string word) : word_(std::move(word)) {}

DictPhrase& DictPhrase::sense(DictSense sense) {
    senses_.push_back(std::move(sense));
    return *this;
}

std::string DictPhrase::xml() const {
    return "<phrase>" + xmlTextElement("word", word_) + joinedXml(senses_) + "</phrase>";
}

// --- DictEntry ---

DictEntry::DictEntry(std::string headword) : headword_(std::move(headword)) {}

DictEntry& DictEntry::phonetic(std::string phonetic) {
    phonetic_ = std::move(phonetic);
    return *this;
}

// Shares variant_ with variantPhonetics(), so the later of the two calls replaces the earlier.
DictEntry& DictEntry::variant(std::string text) {
    variant_ = xmlTextElement("variant", text);
    return *this;
}

// An empty list still sets the variant, to an element without children.
DictEntry& DictEntry::variantPhonetics(std::vector<std::string> phonetics) {
    std::string xml = "<variant>";
    for (const auto& phonetic : phonetics) {
        xml += xmlTextElement("phonetic", phonetic);
    }
    variant_ = xml + "</variant>";
    return *this;
}

DictEntry& DictEntry::category(DictCategory category) {
    categories_.push_back(std::move(category));
    return *this;
}

DictEntry& DictEntry::phrase(DictPhrase phrase) {
    phrases_.push_back(std::move(phrase));
    return *this;
}

std::string DictEntry::xml() const {
    std::string body;
    // Being optional, a phonetic set to an empty string still writes its element; one that was not
    // set writes none.
    if (phonetic_) {
        body += xmlTextElement("phonetic", *phonetic_);
    }
    // variant_ already holds a whole element, so it goes in without another wrapping.
    body += variant_.value_or("") + joinedXml(categories_) + joinedXml(phrases_);
    return "<entry><head>" + xmlTextElement("word", headword_) + "</head><body>" + body + "</body></entry>";
}

// With 25 senses, first takes 0, 10 and 20, which gives cat1., cat2. and cat3. with 10, 10 and 5
// senses. With 0 senses there is no category, but the phonetic, the variant and the phrase are
// still written.
DictEntry DictEntry::large(const std::string& headword, int senses) {
    DictEntry entry(headword);
    entry.phonetic("ˈlɑːdʒ").variant("[复] " + headword + "s");
    for (int first = 0; first < senses; first += 10) {
        DictCategory category(text::format("cat%d.", first / 10 + 1), "[C]");
        for (int sense = first; sense < senses && sense < first + 10; ++sense) {
            category.sense(
                DictSense(text::format("释义 %d：一段足够长的中文解释，说明这个词的第 %d 种用法。", sense + 1,
                                       sense + 1))
                    .gram("[U]")
                    .example(text::format("Example sentence number %d uses the word %s in context.",
                                          sense + 1, headword.c_str()),
                             text::format("第 %d 个例句的译文。", sense + 1)));
        }
        entry.category(std::move(category));
    }
    // phrase() answers a reference to the local entry, so the return copies it before the local
    // goes.
    return entry.phrase(
        DictPhrase(headword + " up").sense(DictSense("短语释义").example("Look it up.", "查一下。")));
}

// --- DictionaryPackageBuilder ---

DictionaryPackageBuilder& DictionaryPackageBuilder::word(const std::string& word,
                                                         std::vector<DictEntry> entries, FileName name) {
    return wordFile(word, wordXml(entries), name);
}

DictionaryPackageBuilder& DictionaryPackageBuilder::wordFile(const std::string& word, std::string raw,
                                                             FileName name) {
    // The contents are kept as given, so a test can also package text that is not well-formed XML.
    files_.emplace_back(wordFilePath(word, name), std::move(raw));
    return *this;
}

// "apple" gives "word/A/_apple.xml", or "word/A/_-apple.xml" with UnderscoreDash. Only the folder
// letter is changed here; the word goes into the file name as passed, so the caller gives it in
// lower case.
std::string DictionaryPackageBuilder::wordFilePath(const std::string& word, FileName name) {
    return "word/" + text::uppercased(text::firstCharacter(word)) +
           (name == FileName::UnderscoreDash ? "/_-" : "/_") + word + ".xml";
}

std::string DictionaryPackageBuilder::wordXml(const std::vector<DictEntry>& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>" + joinedXml(entries) + "</words>\n";
}

std::string DictionaryPackageBuilder::write() const {
    const auto folder = ConfigGlobal::cachePathDict();
    writeTo(folder);
    return folder;
}

// The root is made first, so a package without words still leaves its folder.
void DictionaryPackageBuilder::writeTo(const std::string& folder) const {
    const std::filesystem::path root(folder);
    std::filesystem::create_directories(root);
    for (const auto& [path, contents] : files_) {
        writePackageFile(root / path, bytesOf(contents));
    }
}

// The staging folder is filled by the same writeTo() that write() uses, so the layout is defined
// in one place for both forms.
void DictionaryPackageBuilder::writeZip(const std::string& zipPath) const {
    zipStagedFolder("", zipPath, [this](const std::string& staging) { writeTo(staging); });
}

}  // namespace parlivo::testing
