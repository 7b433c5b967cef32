#pragma once

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace parlivo {

// What a stand-in for an outside service was asked, in order, for tests and the device to read.
// Entries read "Service.call(argument, argument)". Callers never pass keys or secrets as
// arguments: the stand-ins keep those readable in their state, never in the log.
//
// Every entry takes the next number of one process-wide sequence, so the logs of several
// services can be merged into the order in which the calls were made.
class CallLog {
  public:
    explicit CallLog(std::string service);

    void record(const std::string& call, const std::vector<std::string>& arguments = {});
    // How arguments read in an entry: a number as briefly as it is exact ("0", "1772416800.5",
    // in the C locale), a list as its items joined by "+".
    static std::string number(double value);
    static std::string list(const std::vector<std::string>& items);
    std::vector<std::string> calls() const;
    void clear();

    // The entries of all the logs, in the order they were recorded.
    static std::vector<std::string> merged(std::initializer_list<const CallLog*> logs);

  private:
    struct Entry {
        std::uint64_t sequence;
        std::string text;
    };

    const std::string service_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace parlivo
