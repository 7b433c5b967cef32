/*
 * Loads the area data afresh from disk on each read, from the bundle unless a path has been set in
 * the shared state.
 */
#include "account/AreaFile.h"

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"

namespace parlivo::AreaFile {

namespace {

struct AreaFileState {
    std::string pathForTesting;
};

}  // namespace

Value read() {
    const auto state = SingleInstance<AreaFileState>::get();
    const std::string path =
        state->pathForTesting.empty() ? Sandbox::bundlePath() + "/area.json" : state->pathForTesting;
    try {
        const auto contents = fileio::readFile(path);
        // Parsing runs with exceptions off, so malformed text comes back as a discarded value,
        // which the next line turns into null.
        const Value area = contents ? Value::parse(*contents, nullptr, false) : Value();
        return area.is_discarded() ? Value() : area;
    } catch (const std::exception&) {
        return Value();
    }
}

void setPathForTesting(std::string path) {
    SingleInstance<AreaFileState>::get()->pathForTesting = std::move(path);
}

}  // namespace parlivo::AreaFile
