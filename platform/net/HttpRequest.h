#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Data.h"

namespace parlivo {

// One file part of a multipart body.
struct MultipartFile {
    std::string fieldName;
    std::string fileName;
    std::string contentType = "image/jpeg";
    Data data;
};

// What a transfer sends: the method, the full address (query included), the body, either a
// ready form body or multipart fields and files, and the caller's own header fields.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::string contentType;
    bool multipart = false;
    std::vector<std::pair<std::string, std::string>> multipartFields;
    std::vector<MultipartFile> multipartFiles;
    // Sent after the client's own; a field of the same name (a "User-Agent") replaces the
    // client's.
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace parlivo
