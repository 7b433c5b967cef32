#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Data.h"

namespace parlivo {

// What continues an interrupted download: the partial file the client kept and how many of
// its bytes are good, the validator the server gave the file ("ETag", else "Last-Modified")
// so a changed file is fetched whole again, and the whole file's length (-1 unknown).
// Callers store the encoded bytes and hand them back; they never look inside.
struct ResumeData {
    std::string url;
    std::string partialPath;
    std::int64_t length = 0;
    std::string validator;
    std::int64_t totalLength = -1;

    Data encode() const;
    // None when the bytes are not resume data of this client.
    static std::optional<ResumeData> decode(const Data& bytes);
};

}  // namespace parlivo
