#pragma once

#include <cstddef>
#include <string>

#include <spdlog/spdlog.h>

namespace parlivo {

// Levelled logging to daily files in `directory`, and of warnings and errors also to the
// console (standard error). Code logs through spdlog's default logger (spdlog::info and
// friends) and never logs passwords, tokens or keys; mobile numbers are masked from info level
// up, and the control characters, line breaks and ill-formed bytes of every message escaped, so
// that each is one line (PhoneMaskingLogger).
// A line or a flush that cannot be written (a full disk) is dropped and counted: the first says
// so in one line on standard error, the others are quiet.
void setUpLogging(const std::string& directory, spdlog::level::level_enum level = spdlog::level::info);

// How many lines or flushes the log set up last could not write.
std::size_t logWriteFailures();

}  // namespace parlivo
