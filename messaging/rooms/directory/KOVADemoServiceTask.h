#pragma once

#include <optional>
#include <string>

#include "platform/core/ValueFwd.h"
#include "platform/net/HttpRequest.h"

namespace parlivo {

inline constexpr const char* kKOVADemoErrorDomain = "kova domain";

// An error of the chat-room directory server: one made here (domain kKOVADemoErrorDomain: -1
// with its description, or the status or "res" code the server answered with, no
// description), or one of the URL loading and JSON decoding, passed on as it came.
struct KOVADemoError {
    std::string domain = kKOVADemoErrorDomain;
    int code = -1;
    std::string description;
};

// A request to the directory server and what becomes of its reply. Exactly one
// onGetResponse_error follows each run: the decoded reply, or an error.
class KOVADemoServiceTask {
  public:
    virtual ~KOVADemoServiceTask() = default;

    virtual HttpRequest taskRequest() const = 0;
    virtual void onGetResponse_error(const std::optional<Value>& reply,
                                     const std::optional<KOVADemoError>& error) = 0;
};

}  // namespace parlivo
