#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Value.h"
#include "records/ModelClass.h"

namespace parlivo {

// One page of the login user's classes and the number of classes over all pages.
struct ModelClassList {
    std::vector<std::shared_ptr<ModelClass>> classList;
    std::int32_t total = 0;

    // From the reply's "data": the classes of "classList" (none when any one lacks a
    // required key) and "total".
    static std::shared_ptr<ModelClassList> initWithResponse(const Value& data);
};

}  // namespace parlivo
