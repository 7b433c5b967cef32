#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/net/HttpError.h"

namespace parlivo {

struct DownloadProgress;

// The one-argument blocks of the endpoint operations, and what each value they carry means.
// An absent value does not mean the same thing in every block: read the alias's note.
//
// Every block runs on the main thread unless its note says otherwise. A transport failure
// (no answer, an error status) reaches the ErrorBlock, never the success block. Some replies
// reach neither block: an API-server reply that the client's account check answers with its
// sign-out alert, and a sign-in reply that arrives after a sign-out.

// PlainSuccess, the answer of an operation that returns no data:
//   std::nullopt  the server accepted the operation;
//   a text        the server refused it, and this is its message (never an empty text; a
//                 refusal without a message comes as ReplyEnvelope::kBlankRefusal).
using PlainReply = std::optional<std::string>;
using PlainSuccess = std::function<void(const PlainReply& message)>;

// ModelOrMessage<T>, the answer of an operation that returns a model:
//   a T           the server accepted it; T itself may say "no usable data" (see ModelSuccess
//                 and the endpoints whose T is an optional);
//   a std::string the server refused it, and this is its message (never empty).
template <class T>
using ModelOrMessage = std::variant<T, std::string>;

// ModelSuccess<T>, a ModelOrMessage whose model is a shared pointer:
//   a non-null model  accepted, the model made from the reply's "data";
//   a null model      accepted, but "data" lacks a field the model requires;
//   a std::string     refused, the server's message.
template <class T>
using ModelSuccess = std::function<void(const ModelOrMessage<std::shared_ptr<T>>& reply)>;

// TextSuccess, an operation whose answer is one text (the "data" of the reply):
//   a text        the server accepted it and sent this text (it may be empty);
//   std::nullopt  the server refused it; no message is passed on.
// Note the reverse of PlainSuccess, where nothing means accepted.
using TextSuccess = std::function<void(const std::optional<std::string>& text)>;

// LocationSuccess, a package address request to the content server, which answers with a
// redirect that is never followed:
//   a text        the redirect's "Location". The book forms (NetworkServiceBooks and the
//                 meta form of NetworkServiceDownload) pass the empty text when the redirect
//                 has no "Location"; callers treat the empty text as no address;
//   std::nullopt  no address: the answer was not a redirect, or (module form of
//                 NetworkServiceDownload) its "Location" is missing, "null" or blank.
// A refusal by status (440: the device clock is wrong) reaches the ErrorBlock.
using LocationSuccess = std::function<void(const std::optional<std::string>& location)>;

// The progress of a download (completed and total bytes), on the transfer queue, not the
// main thread.
using ProgressBlock = std::function<void(const DownloadProgress& progress)>;

// A transport failure: the error's code, and the HTTP status when the server answered one.
using ErrorBlock = std::function<void(const HttpError& error)>;

}  // namespace parlivo
