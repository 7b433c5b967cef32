#pragma once

#include <string>

#include <sys/types.h>

namespace parlivo::testing {

// Another process with a connection to a database made by makeDatabase: a fork that opens it as
// the application's stores do (in WAL mode) and reads it, then waits, or commits one row after
// another into its table T, until it is let go. Its connection holds only what SQLite holds; the
// test process can see it in /proc or not, as the test makes it.
class OtherConnection {
  public:
    enum class Kind { Idle, Committing };

    OtherConnection(const std::string& path, Kind kind);
    ~OtherConnection() { letGo(); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    pid_t pid() const { return pid_; }
    // Whether its connection is open and has read the database (and committed once, committing).
    bool open() const { return open_; }
    // Lets it go, its connection closed; answers the rows it committed.
    int letGo();
    // Ends it as a crash does: at once, what its log holds left beside the database.
    void kill();

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    int report_ = -1;
    bool open_ = false;
    int committed_ = 0;
};

}  // namespace parlivo::testing
