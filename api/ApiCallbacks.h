#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/net/HttpError.h"

namespace parlivo {

// The one-argument blocks of the endpoint operations.
//
// A plain operation answers nothing (std::nullopt) when the server accepted it, or the
// server's message when it refused; a refusal never comes as an empty text.
using PlainReply = std::optional<std::string>;
using PlainSuccess = std::function<void(const PlainReply& message)>;
// An operation that answers a model on success answers the server's message otherwise.
template <class T>
using ModelOrMessage = std::variant<T, std::string>;
using ErrorBlock = std::function<void(const HttpError& error)>;

}  // namespace parlivo
