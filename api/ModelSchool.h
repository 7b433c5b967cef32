#pragma once

#include <string>

#include "platform/core/Value.h"

namespace parlivo {

// One school of the API server's school list. The fields are kept as the reply's text forms:
// readers take the id's integer value or send it on unchanged.
struct ModelSchool {
    std::string schoolId;
    std::string schoolName;
    std::string provinceName;
    std::string cityName;
    std::string countryName;

    // Copies the five keys of one "schoolList" entry; a missing key leaves its field empty.
    static ModelSchool initWithDictionary(const Value& dictionary);
};

}  // namespace parlivo
