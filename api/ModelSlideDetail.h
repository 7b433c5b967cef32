#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// The details of one advert slide; every key is required.
class ModelSlideDetail final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelSlideDetail,
        (NSString, name, setName),
        (NSString, picUrl, setPicUrl),
        (NSString, content, setContent))
    // clang-format on
};

}  // namespace parlivo
