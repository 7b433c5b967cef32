#pragma once

#include <cstddef>

namespace parlivo {

// The most a message may carry, in bytes: every field a client fills (its text, push text,
// remote extension and content, as the message travels) counts. A custom notification's content
// and push text together have the same limit. The service refuses a larger one, and one that
// nests deeper than kMaxJsonNesting (platform/core/JsonNesting.h) as it travels or in its custom
// content, with kImErrorTooLarge.
inline constexpr std::size_t kImMaxMessageBytes = 64 * 1024;
inline constexpr int kImErrorTooLarge = 413;

}  // namespace parlivo
