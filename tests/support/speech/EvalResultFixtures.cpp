/*
 * Loads a text kept under testdata/evaluation of the source tree, and throws with the full path
 * when it cannot be read, so a test stops there.
 */
#include "tests/support/speech/EvalResultFixtures.h"

#include <filesystem>
#include <stdexcept>

#include "platform/core/FileIo.h"

namespace parlivo::testing {

std::string evalResultFixture(const std::string& fileName) {
    const auto path = std::filesystem::path(PARLIVO_SOURCE_DIR) / "testdata" / "evaluation" / fileName;
    auto text = fileio::readFile(path.string());
    if (!text) {
        throw std::runtime_error("no result fixture " + path.string());
    }
    return *text;
}

}  // namespace parlivo::testing
