/*
 * Fills a database file and its two side files with question marks, skipping those whose size
 * cannot be read.
 */
#include "tests/support/DamagedDatabase.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace parlivo::testing {

void damageDatabaseInPlace(const std::string& path) {
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        if (error) {
            continue;  // no such file
        }
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        // Opened without truncation: 100 bytes grow to 4096, 9000 are overwritten and stay 9000.
        bytes << std::string(std::max<std::uintmax_t>(size, 4096), '?');
    }
}

}  // namespace parlivo::testing
