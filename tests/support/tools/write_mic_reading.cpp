// Writes the reading of the repository's test data that `parlivo --mic` can hear:
//     write_mic_reading [FILE]     (default: testdata/mic/reading.wav of this repository)
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/support/speech/WavReadings.h"

int main(int argc, char** argv) {
    const std::filesystem::path path =
        argc > 1 ? std::string(argv[1]) : parlivo::testing::micReadingRepositoryPath();
    const auto reading = parlivo::testing::micReading();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(reading.data()), static_cast<std::streamsize>(reading.size()));
    if (!file.flush()) {
        std::cerr << "write_mic_reading: cannot write " << path.string() << "\n";
        return 1;
    }
    std::cout << path.string() << "\n";
    return 0;
}
