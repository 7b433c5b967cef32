#pragma once

#include <string>

#include "platform/core/Data.h"

namespace parlivo {

// One JPEG part of a several-file upload.
struct UploadImage {
    Data data;
    std::string fileKey;
    std::string fileName;
};

}  // namespace parlivo
