#pragma once

#include <optional>
#include <string>

#include "platform/core/Data.h"

namespace parlivo::downloadchecks {

// An address that can be fetched: not blank and not the text "null".
bool isUsableAddress(const std::string& address);

// An end of a transfer that keeps its resume data and its states, because something takes the
// download up again: the transfer was cancelled (a pause) or there is no network (its return
// resumes it). A connection dropped while the network is there is no interruption: nothing
// would resume it.
bool isInterruption(int code);

// An interruption, or a connection dropped on the way: the earlier services keep such a
// download where it stands, with what arrived, for the user to resume.
bool keepsWhatArrived(int code);

// The contents of a resume-data file; none when it is missing, empty or unreadable.
std::optional<Data> readableResumeData(const std::string& path);

}  // namespace parlivo::downloadchecks
