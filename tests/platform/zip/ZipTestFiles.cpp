/*
 * Puts files in place for tests and reads a folder back as one map, so that a test can compare two
 * trees with a plain ==. Regular files are read whole and in binary, which makes the comparison
 * byte for byte. The made-up contents depend on size and seed alone.
 */
#include "tests/platform/zip/ZipTestFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace parlivo::testing {

namespace fs = std::filesystem;

void writeTestFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // One check covers both steps: a failed open sets the stream's fail state too, and the output
    // then does nothing.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string readTestFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives "", just as an empty file does.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        // Links are tested first because is_directory() follows them: a link to a folder would
        // otherwise be listed as a folder.
        if (it->is_symlink()) {
            tree[relative] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            tree[relative + "/"] = "";
        } else {
            tree[relative] = readTestFile(it->path().string());
        }
    }
    return tree;
}

std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

}  // namespace parlivo::testing
