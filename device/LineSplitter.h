#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace parlivo {

// Cuts bytes, as they come, into lines ended by LF, CR LF or a lone CR: a script saved on any
// system reads as the lines its editor showed.
class LineSplitter {
  public:
    // Adds the bytes read and moves the lines they complete, without their line ends, to `lines`.
    void append(std::string_view bytes, std::deque<std::string>& lines);
    // At the end of the input: the last line when it has no line end (a line reader counts it
    // too), else none.
    std::optional<std::string> finish();

  private:
    std::string partial_;
    // A CR ended the last line: an LF right after it belongs to the same line end.
    bool afterCarriageReturn_ = false;
};

}  // namespace parlivo
