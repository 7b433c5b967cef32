#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Value.h"
#include "records/ModelNotice.h"

namespace parlivo {

// One page of a class's notices and the number of notices over all pages.
struct ModelNoticeList {
    std::vector<std::shared_ptr<ModelNotice>> records;
    std::int32_t total = 0;

    // From the reply's "data": the notices of "records" (none when any one lacks a required
    // key) and "total".
    static std::shared_ptr<ModelNoticeList> initWithNoticeListWithResponse(const Value& data);
};

}  // namespace parlivo
