#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// One advert slide of the main page's carousel, as the advert list sends it; every key is
// required.
class ModelSlide final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelSlide,
        (i, slideInfoId, setSlideInfoId),
        (NSString, name, setName),
        (NSString, picUrl, setPicUrl),
        (B, isClick, setIsClick))
    // clang-format on
};

}  // namespace parlivo
