// Writes the sample book of the repository's test data:
//     write_sample_book [FOLDER]     (default: testdata/books/<code> of this repository)
// The folder is emptied first.
#include <filesystem>
#include <iostream>

#include "fixtures/SampleBook.h"

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::string(argv[1]) : parlivo::testing::sampleBookRepositoryFolder();
    try {
        std::filesystem::remove_all(folder);
        parlivo::testing::sampleBook().writeTo(folder.string());
    } catch (const std::exception& error) {
        std::cerr << "write_sample_book: " << error.what() << "\n";
        return 1;
    }
    std::cout << folder.string() << "\n";
    return 0;
}
