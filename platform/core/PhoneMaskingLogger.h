#pragma once

#include <string>
#include <string_view>

#include <spdlog/logger.h>

namespace parlivo {

// The text with every mobile number hidden but its first three and last four digits
// ("13800138000" becomes "138****8000"): 1 and ten digits, also inside an account id
// ("student13800138000"), also grouped three, four, four by spaces, dashes or dots ("138 **** 8000",
// "138-****-8000", "138.****.8000"), the first group in brackets ("(138)****8000") and after the
// country code ("+86 138 **** 8000", "86138****8000"). Longer or shorter digit runs (times, ids)
// and decimal numbers stay.
std::string maskPhoneNumbers(std::string_view text);

// The application's logger: lines at info level and above reach every sink (the files, the
// system log, the console) with the mobile numbers masked; debug and trace lines, written only
// when someone asks for them, stay whole. In every line the control characters a message holds,
// its line breaks and the bytes that are not UTF-8 are escaped (text::withVisibleControls), so
// that nothing logged acts on the terminal that shows it, and what a peer or a server sent cannot
// start a line that reads as the logger's own. The logging library formats a message's arguments
// before a logger sees it, so a line break of the format cannot be told from one of an argument:
// each message is one line, but for one logged under FormatLineBreaksKept.
class PhoneMaskingLogger : public spdlog::logger {
  public:
    using spdlog::logger::logger;
    // A logger like `other`: its name, sinks, levels and what it does with a line or a flush that
    // fails (Log.h), for one that takes another's place.
    explicit PhoneMaskingLogger(const spdlog::logger& other) : spdlog::logger(other) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
};

// For a message whose format breaks its line on purpose: while this lives, the messages the
// thread logs keep their line breaks (the rest is escaped as ever), so each argument is passed
// through loggedArgument:
//
//     const FormatLineBreaksKept kept;
//     spdlog::info("Started {}\nSettings: {}", loggedArgument(version), loggedArgument(settings));
class FormatLineBreaksKept {
  public:
    FormatLineBreaksKept();
    ~FormatLineBreaksKept();
    FormatLineBreaksKept(const FormatLineBreaksKept&) = delete;
    FormatLineBreaksKept& operator=(const FormatLineBreaksKept&) = delete;

  private:
    bool previous_;
};

// An argument of a message logged under FormatLineBreaksKept: on one line, its line breaks,
// control characters and ill-formed bytes escaped as the logger escapes a whole message.
std::string loggedArgument(std::string_view text);

}  // namespace parlivo
