#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>

namespace parlivo {

// A process that holds a file open.
struct OpenFileHolder {
    pid_t pid = 0;
    std::string command;  // its name, as the system gives it ("sqlite3")
};

// The files other processes hold open, as far as this one may see them in /proc: those of its own
// user (every process's, for root). Read once, at the first question: asked only when the home is
// walked and a file in it is about to be replaced, which a process writing it would not see.
class OpenFileHolders {
  public:
    // A process other than this one that holds `file` (its status) open, or none.
    std::optional<OpenFileHolder> holderOf(const struct stat& file);

  private:
    void read();

    bool read_ = false;
    std::map<std::pair<dev_t, ino_t>, pid_t> holders_;
};

}  // namespace parlivo
