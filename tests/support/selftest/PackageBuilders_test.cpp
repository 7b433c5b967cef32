// The grammar and dictionary builders deliver the same files as a folder and as a zip, so a
// test of the downloader (zip) and one of the screens (folder) read the same package.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/packages/DictionaryPackageBuilder.h"
#include "fixtures/packages/GrammarPackageBuilder.h"
#include "platform/zip/ZipExtractor.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

// Relative path to contents of every file below the folder.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    // Keys are relative to the folder, so trees in different places can compare equal, and the
    // map's ordering hides the order in which the directory is walked. Only regular files are
    // recorded, so an empty directory makes no difference.
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) {
            // Binary mode keeps the bytes as they are on disk, with no newline translation.
            std::ifstream in(item.path(), std::ios::binary);
            std::ostringstream contents;
            contents << in.rdbuf();
            files[fs::relative(item.path(), folder).string()] = contents.str();
        }
    }
    return files;
}

class PackageBuildersTest : public SandboxTest {
  protected:
    // Takes the two write steps as callables because the grammar and dictionary builders are
    // separate types. It writes the same package both ways under the sandbox home, unpacks the zip
    // and compares the trees. The folder copy stays there, and the tests read it afterwards.
    void expectZipMatchesFolder(const std::function<void(const std::string&)>& writeTo,
                                const std::function<void(const std::string&)>& writeZip) {
        const fs::path root = home();
        writeTo((root / "folder").string());
        writeZip((root / "package.zip").string());
        ZipExtractor extractor;
        ASSERT_TRUE(extractor.open((root / "package.zip").string()).ok());
        ASSERT_TRUE(extractor.extractAll((root / "unzipped").string(), true).ok());
        // Both paths and contents have to match, so a missing, extra or altered file fails. An
        // extra top folder inside the zip would fail too, as it would shift every path.
        EXPECT_EQ(filesBelow(root / "unzipped"), filesBelow(root / "folder"));
    }
};

TEST_F(PackageBuildersTest, GrammarZipHoldsTheFolderAtItsTop) {
    GrammarPackageBuilder grammar;
    grammar.topic("时态", "grammars/tense.html", {{"一般现在时", "grammars/present.html"}}).modulePage(3, 3);
    expectZipMatchesFolder([&](const std::string& folder) { grammar.writeTo(folder); },
                           [&](const std::string& zip) { grammar.writeZip(zip); });
    // Two empty trees would also compare equal, so the test names files that must be there: the
    // index, the module page from modulePage(3, 3) with its exact contents, and the child topic's
    // page.
    const auto files = filesBelow(fs::path(home()) / "folder");
    EXPECT_TRUE(files.contains("jh/grammars/index.xml"));
    EXPECT_EQ(files.at("jh3_V2/MODULE 3.html"), GrammarPackageBuilder::pageHtml("jh3_V2/MODULE 3.html"));
    EXPECT_TRUE(files.contains("jh/grammars/present.html"));
}

// Covers a plain ASCII word and one that starts with an accented letter, under two file naming
// styles, so non-ASCII paths go through the zip as well.
TEST_F(PackageBuildersTest, DictionaryZipHoldsTheFolderAtItsTop) {
    DictionaryPackageBuilder dict;
    dict.word("apple", {DictEntry("apple")})
        .word("éclair", {DictEntry("éclair")}, DictionaryPackageBuilder::FileName::UnderscoreDash);
    expectZipMatchesFolder([&](const std::string& folder) { dict.writeTo(folder); },
                           [&](const std::string& zip) { dict.writeZip(zip); });
    const auto files = filesBelow(fs::path(home()) / "folder");
    // The folder is the capital of the first letter, accent kept: "apple" goes under A and
    // "éclair" under É. The second word's naming style puts "_-" before the word where the default
    // puts "_".
    EXPECT_TRUE(files.contains("word/A/_apple.xml"));
    EXPECT_TRUE(files.contains("word/É/_-éclair.xml"));
}

}  // namespace
}  // namespace parlivo::testing
