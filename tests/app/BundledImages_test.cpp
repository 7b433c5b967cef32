// Every picture the code names is in resources/: a name that finds no file gives an empty
// image, and a control sized by its picture that no finger can tap. The names are read from
// the sources: the texts passed to imageNamed, those marked with bundleImageName, and the
// names the code builds from pieces, listed below. Names that come from data (addresses,
// book packages, the messaging service) are none of these and do not count.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/ui/Image.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

// The folders of the application's code, where the pictures are named.
const char* const kCodeFolders[] = {"platform", "foundation", "library",  "records", "messaging",
                                    "api",      "voice",      "download", "study",   "account",
                                    "books",    "classes",    "app",      "device"};
// The calls whose texts are picture names.
const char* const kNamingCalls[] = {"imageNamed(", "bundleImageName("};

// Names the code builds from pieces (a number, a state, the screen's size): the pieces as
// they stand in the sources, and every name they make.
struct BuiltNames {
    std::vector<std::string> pieces;
    std::vector<std::string> names;
};

std::vector<std::string> numbered(const std::string& prefix, int first, int last,
                                  const std::string& suffix = "") {
    std::vector<std::string> names;
    for (int number = first; number <= last; ++number) {
        names.push_back(prefix + std::to_string(number) + suffix);
    }
    return names;
}

std::vector<std::string> combined(const std::vector<std::string>& stems,
                                  const std::vector<std::string>& suffixes) {
    std::vector<std::string> names;
    for (const auto& stem : stems) {
        for (const auto& suffix : suffixes) {
            names.push_back(stem + suffix);
        }
    }
    return names;
}

std::vector<BuiltNames> builtNames() {
    const std::vector<std::string> welcomeSizes = {"320_480_0",  "640_960_0",   "640_1136_0",
                                                   "750_1334_0", "1242_2208_0", "1536_2048_0"};
    std::vector<std::string> welcomePatterns;
    for (const auto& size : welcomeSizes) {
        welcomePatterns.push_back(size + "%d.png");
    }
    return {
        {{"netstat_"}, numbered("netstat_", 0, 3)},
        {{"mainpage_gateway_icon_", ".png"}, numbered("mainpage_gateway_icon_", 0, 2, ".png")},
        {{"mainpage_coursecategory_icon_"}, numbered("mainpage_coursecategory_icon_", 0, 2)},
        {{"chatroom_cover_page_"}, numbered("chatroom_cover_page_", 0, 7)},
        {{"chatkit_bubble_outgoing", "chatkit_bubble_incoming", "_normal", "_pressed"},
         combined({"chatkit_bubble_outgoing", "chatkit_bubble_incoming"}, {"_normal", "_pressed"})},
        {welcomePatterns, combined(welcomeSizes, {"1.png", "2.png", "3.png"})},
        // The class tab bar's tabs, by title.
        {{"_未选", "_选中"}, combined({"详情", "学员", "通知", "学习记录"}, {"_未选", "_选中"})},
    };
}

// What the sources say about pictures: each name with one place that uses it, and the pieces
// joined to a text inside a naming call.
struct NamedInSources {
    std::map<std::string, std::string> names;
    std::map<std::string, std::string> pieces;
    std::set<std::string> literals;
};

// Skips a quoted text or character starting at `at`; returns the position after it.
std::size_t skipQuoted(std::string_view code, std::size_t at) {
    const char quote = code[at];
    for (std::size_t i = at + 1; i < code.size(); ++i) {
        if (code[i] == '\\') {
            ++i;
        } else if (code[i] == quote) {
            return i + 1;
        }
    }
    return code.size();
}

// The code with its comments blanked (their line breaks kept), so that an apostrophe or a
// quote in a comment is not read as the start of a text.
std::string withoutComments(std::string_view code) {
    std::string kept(code);
    for (std::size_t i = 0; i < kept.size();) {
        if (kept[i] == '"' || kept[i] == '\'') {
            i = skipQuoted(kept, i);
        } else if (kept.compare(i, 2, "//") == 0 || kept.compare(i, 2, "/*") == 0) {
            const bool line = kept[i + 1] == '/';
            const auto end = std::min(kept.size(), line ? kept.find('\n', i) : kept.find("*/", i) + 2);
            for (; i < end; ++i) {
                kept[i] = kept[i] == '\n' ? '\n' : ' ';
            }
        } else {
            ++i;
        }
    }
    return kept;
}

// The argument text of the call whose "(" ends just before `start`.
std::string_view argumentsFrom(std::string_view code, std::size_t start) {
    int depth = 1;
    for (std::size_t i = start; i < code.size();) {
        const char c = code[i];
        if (c == '"' || c == '\'') {
            i = skipQuoted(code, i);
            continue;
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth == 0) {
            return code.substr(start, i - start);
        }
        ++i;
    }
    return code.substr(start);
}

// A double-quoted text of the code and where it stands, its quotes included.
struct Literal {
    std::string text;
    std::size_t begin;
    std::size_t end;
};

std::vector<Literal> literalsOf(std::string_view code) {
    std::vector<Literal> literals;
    for (std::size_t i = 0; i < code.size();) {
        if (code[i] == '"' || code[i] == '\'') {
            const auto end = skipQuoted(code, i);
            if (code[i] == '"') {
                literals.push_back({std::string(code.substr(i + 1, end - i - 2)), i, end});
            }
            i = end;
        } else {
            ++i;
        }
    }
    return literals;
}

// Whether the code around the texts joins them to something ("netstat_" + level): then they
// are pieces of a name, not names.
bool joinsTexts(std::string_view code, const std::vector<Literal>& literals) {
    std::size_t from = 0;
    for (const auto& literal : literals) {
        if (code.substr(from, literal.begin - from).find('+') != std::string_view::npos) {
            return true;
        }
        from = literal.end;
    }
    return code.substr(from).find('+') != std::string_view::npos;
}

void readSource(const fs::path& file, const std::string& shownPath, NamedInSources& named) {
    const auto contents = fileio::readFile(file.string());
    ASSERT_TRUE(contents) << shownPath;
    const auto kept = withoutComments(*contents);
    const std::string_view code(kept);
    for (auto& literal : literalsOf(code)) {
        named.literals.insert(std::move(literal.text));
    }
    for (const std::string_view call : kNamingCalls) {
        for (auto at = code.find(call); at != std::string_view::npos; at = code.find(call, at + 1)) {
            const auto arguments = argumentsFrom(code, at + call.size());
            const auto line =
                std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
            const auto where = shownPath + ":" + std::to_string(line);
            const auto literals = literalsOf(arguments);
            auto& found = joinsTexts(arguments, literals) ? named.pieces : named.names;
            for (const auto& literal : literals) {
                found.emplace(literal.text, where);
            }
        }
    }
}

// The bundle is the checkout's resources/ folder, so the sources are beside it.
NamedInSources readSources() {
    const auto root = fs::path(Sandbox::bundlePath()).parent_path();
    NamedInSources named;
    for (const char* folder : kCodeFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
                readSource(entry.path(), fs::relative(entry.path(), root).string(), named);
            }
        }
    }
    return named;
}

class BundledImagesTest : public testing::SandboxTest {};

TEST_F(BundledImagesTest, EveryPictureTheCodeNamesIsInTheResources) {
    const auto named = readSources();
    // A scan that found nothing would pass whatever the resources hold.
    ASSERT_TRUE(named.names.contains("icon_checkbox_background"));
    ASSERT_TRUE(named.names.contains("nav_back"));

    std::map<std::string, std::string> uses = named.names;
    for (const auto& built : builtNames()) {
        for (const auto& name : built.names) {
            uses.emplace(name, "built from " + built.pieces.front());
        }
    }
    std::string missing;
    for (const auto& [name, where] : uses) {
        if (ui::Image::imageNamed(name)->isEmpty()) {
            missing += "\n  " + name + " (" + where + ")";
        }
    }
    EXPECT_TRUE(missing.empty()) << "pictures named by the code and missing from "
                                 << ui::Image::imagesFolder() << ":" << missing;
}

TEST_F(BundledImagesTest, EveryNameBuiltFromPiecesIsListed) {
    const auto named = readSources();
    std::set<std::string> listed;
    for (const auto& built : builtNames()) {
        for (const auto& piece : built.pieces) {
            listed.insert(piece);
            // A piece the code no longer has: its names are no longer the code's.
            EXPECT_TRUE(named.literals.contains(piece)) << piece;
        }
    }
    for (const auto& [piece, where] : named.pieces) {
        EXPECT_TRUE(listed.contains(piece)) << "a picture name built from \"" << piece << "\" at " << where
                                            << ": list the names it makes in builtNames()";
    }
}

}  // namespace
}  // namespace parlivo
