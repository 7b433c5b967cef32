/*
 * Builds small grammar and dictionary zips in memory and registers them as replies on a fixture
 * server. Each package is described by a callback that adds entries to a zip writer; the shared
 * helper turns that into bytes by way of a temporary file.
 */
#include "tests/support/StudyPackages.h"

#include <filesystem>
#include <random>

#include "platform/core/FileIo.h"
#include "platform/zip/ZipWriter.h"

namespace parlivo::testing {

namespace {

namespace fs = std::filesystem;

// Zip bytes of the entries written by `add`.
template <class Add>
std::string zipBytes(Add add) {
    // The random number keeps test processes running side by side from writing to the same path.
    const fs::path path =
        fs::temp_directory_path() / ("study-package-" + std::to_string(std::random_device{}()) + ".zip");
    {
        ZipWriter writer;
        writer.open(path.string());
        add(writer);
        writer.close();
    }
    // An unreadable file yields empty bytes instead of an error here, so a test would notice it
    // only through the served reply.
    std::string bytes = fileio::readFile(path.string()).value_or("");
    // The error-code overload does not throw, so a failed removal cannot fail the test.
    std::error_code ignored;
    fs::remove(path, ignored);
    return bytes;
}

std::string wordOf(std::size_t index) {
    return "word" + std::to_string(index);
}

}  // namespace

std::string StudyPackages::grammarFile() {
    return "jh/grammar.xml";
}

std::string StudyPackages::dictionaryWordFile(std::size_t index) {
    return "word/W/_" + wordOf(index) + ".xml";
}

std::string StudyPackages::grammarZip() {
    return zipBytes([](ZipWriter& writer) {
        writer.addData(grammarFile(), "<grammar><section title=\"名词\"/></grammar>");
        writer.addData("jh/index.xml", "<index><item>名词</item></index>");
    });
}

std::string StudyPackages::dictionaryZip(std::size_t words) {
    return zipBytes([words](ZipWriter& writer) {
        for (std::size_t i = 0; i < words; ++i) {
            const std::string word = wordOf(i);
            std::string entry = "<word><spell>" + word + "</spell><mean>";
            // Varied text, so the package does not shrink to nothing when compressed.
            for (std::size_t j = 0; j < 40; ++j) {
                // Entry 1 starts with 7919 and then 112648, while entry 0 starts with 0 and
                // 104729; the modulus keeps each number at six digits or fewer.
                entry += std::to_string((i * 7919 + j * 104729) % 1000003) + " ";
            }
            writer.addData(dictionaryWordFile(i), entry + "</mean></word>");
        }
    });
}

void StudyPackages::serve(FixtureServer& server, std::size_t dictionaryWords) {
    server.on("GET", kGrammarPath, Reply::file(grammarZip()));
    server.on("GET", kDictPath, Reply::file(dictionaryZip(dictionaryWords)));
}

}  // namespace parlivo::testing
