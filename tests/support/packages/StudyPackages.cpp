/*
 * Builds small grammar and dictionary packages as zip bytes and registers them on a fixture server
 * as file replies. The builders write to a path, so each zip passes through a temporary file and
 * comes back as a string. Word names come from one helper, which is what keeps the path given for
 * a word index in step with the words put in the zip.
 */
#include "tests/support/packages/StudyPackages.h"

#include <filesystem>
#include <random>

#include "platform/core/FileIo.h"
#include "tests/support/packages/DictionaryPackageBuilder.h"
#include "tests/support/packages/GrammarPackageBuilder.h"

namespace parlivo::testing {

namespace {

namespace fs = std::filesystem;

// Zip bytes as the builder writes them.
template <class Builder>
std::string zipBytes(const Builder& builder) {
    // The random number makes it unlikely that test processes running side by side share a path in
    // the temp directory.
    const fs::path path =
        fs::temp_directory_path() / ("study-package-" + std::to_string(std::random_device{}()) + ".zip");
    builder.writeZip(path.string());
    std::string bytes = fileio::readFile(path.string()).value_or("");
    // With an error code, a failed delete does not throw; the bytes have already been read by
    // then.
    std::error_code ignored;
    fs::remove(path, ignored);
    return bytes;
}

std::string wordOf(std::size_t index) {
    return "word" + std::to_string(index);
}

}  // namespace

std::string StudyPackages::grammarFile() {
    return "jh/grammars/index.xml";
}

// The index must be below the word count given to dictionaryZip: with 3 words, 0 to 2, for "word0"
// to "word2".
std::string StudyPackages::dictionaryWordFile(std::size_t index) {
    return DictionaryPackageBuilder::wordFilePath(wordOf(index));
}

std::string StudyPackages::grammarZip() {
    GrammarPackageBuilder grammar;
    grammar.topic("时态", "grammars/tense.html", {{"一般现在时", "grammars/present.html"}});
    grammar.modulePage(1, 1);
    return zipBytes(grammar);
}

std::string StudyPackages::dictionaryZip(std::size_t words, int senses) {
    DictionaryPackageBuilder dictionary;
    for (std::size_t i = 0; i < words; ++i) {
        dictionary.word(wordOf(i), {DictEntry::large(wordOf(i), senses)});
    }
    return zipBytes(dictionary);
}

void StudyPackages::serve(FixtureServer& server, std::size_t dictionaryWords) {
    server.on("GET", kGrammarPath, Reply::file(grammarZip()));
    server.on("GET", kDictPath, Reply::file(dictionaryZip(dictionaryWords)));
}

}  // namespace parlivo::testing
