#pragma once

#include <string>

#include <spdlog/spdlog.h>

namespace parlivo {

// Levelled logging to daily files in `directory`, and of warnings and errors also to the
// console (standard error). Code logs through spdlog's default logger (spdlog::info and
// friends) and never logs passwords, tokens or keys; mobile numbers are masked from info level
// up, and the control characters, line breaks and ill-formed bytes of every message escaped, so
// that each is one line (PhoneMaskingLogger).
void setUpLogging(const std::string& directory, spdlog::level::level_enum level = spdlog::level::info);

}  // namespace parlivo
