#pragma once

#include <functional>
#include <optional>
#include <string>

namespace parlivo {

// The error of a messaging client call. Completions receive none on success.
struct ImError {
    int code = 0;
    std::string message;
};

// The codes the local messaging service answers with. Only kInvalidToken and kAccountNotFound
// are definite refusals; kNotConnected means the service could not be reached.
enum ImErrorCode : int {
    kImErrorNotConnected = 1,
    kImErrorInvalidToken = 401,
    kImErrorAccountNotFound = 404,
};

using ImCompletion = std::function<void(const std::optional<ImError>& error)>;

}  // namespace parlivo
