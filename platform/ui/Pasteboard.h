#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace parlivo::ui {

// The general pasteboard: one string shared by the whole application, as copy and paste
// between screens (and, on a device, other programs) see it. Holds nothing until a string is
// put there.
class Pasteboard {
  public:
    static std::shared_ptr<Pasteboard> generalPasteboard();

    // Replaces what the pasteboard holds.
    void setString(std::string text);
    // None while nothing was put there.
    std::optional<std::string> string() const;

  private:
    mutable std::mutex mutex_;
    std::optional<std::string> string_;
};

}  // namespace parlivo::ui
