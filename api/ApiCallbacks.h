#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/net/HttpError.h"

namespace parlivo {

struct DownloadProgress;

// The one-argument blocks of the endpoint operations.
//
// A plain operation answers nothing (std::nullopt) when the server accepted it, or the
// server's message when it refused; a refusal never comes as an empty text.
using PlainReply = std::optional<std::string>;
using PlainSuccess = std::function<void(const PlainReply& message)>;
// An operation that answers a model on success answers the server's message otherwise.
template <class T>
using ModelOrMessage = std::variant<T, std::string>;
// A model (null when the reply's "data" lacks a required field), or the server's message.
template <class T>
using ModelSuccess = std::function<void(const ModelOrMessage<std::shared_ptr<T>>& reply)>;
// A text on success, none when the server refused.
using TextSuccess = std::function<void(const std::optional<std::string>& text)>;
// A package address from a redirect's "Location"; none when there is no address to use.
using LocationSuccess = std::function<void(const std::optional<std::string>& location)>;
// The progress of a download, on the transfer queue.
using ProgressBlock = std::function<void(const DownloadProgress& progress)>;
using ErrorBlock = std::function<void(const HttpError& error)>;

}  // namespace parlivo
