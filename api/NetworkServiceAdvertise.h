#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "api/ApiCallbacks.h"

namespace parlivo {

class ModelSlide;
class ModelSlideDetail;

// The advert slides of the main page and the details of one slide, from the API server
// (POST). Blocks run on the main thread; a refused reply gives the success block the
// server's message, never an empty text.
class NetworkServiceAdvertise {
  public:
    using Slides = std::vector<std::shared_ptr<ModelSlide>>;
    // The slides in reply order (none when "data" is not a list or a slide lacks a field),
    // or the server's message.
    using SlidesSuccess = std::function<void(const ModelOrMessage<std::optional<Slides>>& reply)>;

    static void requestMainAdvertiseWithSuccess_failure(SlidesSuccess success, ErrorBlock failure);
    // The details (null when "data" lacks a field), or the server's message.
    static void requestMainAdvertiseDetailWithSlideId_success_failure(std::int32_t slideId,
                                                                      ModelSuccess<ModelSlideDetail> success,
                                                                      ErrorBlock failure);

  protected:
    ~NetworkServiceAdvertise() = default;
};

}  // namespace parlivo
