#pragma once

#include <memory>
#include <string>
#include <vector>

namespace parlivo {

class MainLoop;

// Counts one party's work under way away from the main loop (HTTP transfers, unpacking,
// download steps), for whoever waits until everything has finished: a test's waitForIdle,
// the device closing. Counting is one atomic step from any thread; nothing is read unless
// somebody asks BusyRegistry.
//
// A party hands its follow-up work on (to the main loop, or to another party's count) BEFORE
// its own count drops, so that a reader never finds everything quiet in between.
class BusyCounter {
  public:
    // Counts under `name`, which a wait that runs out shows. The count lives on while work it
    // holds is under way, even after the counter is gone.
    explicit BusyCounter(std::string name);
    BusyCounter(const BusyCounter&) = delete;
    BusyCounter& operator=(const BusyCounter&) = delete;

    void begin() const;
    void end() const;
    // One piece of work that ends when the last copy of the answer goes: for work handed from
    // step to step in callbacks, whichever of them turns out to be the last.
    std::shared_ptr<const void> hold() const;
    int count() const;

  private:
    friend class BusyRegistry;
    struct State;
    std::shared_ptr<State> state_;
};

// What every BusyCounter counts, read from any thread.
class BusyRegistry {
  public:
    struct Party {
        std::string name;
        int count = 0;
    };

    // No party has work under way.
    static bool isQuiet();
    // Quiet, and the loop has nothing ready to run (read in that order, see BusyCounter).
    static bool isIdle(const MainLoop& loop);
    // The parties with work under way, in the order they were made.
    static std::vector<Party> busyParties();
    // "HttpClient transfers (2), PackageUnpacker unpacks (1)"; empty when quiet.
    static std::string describeBusyParties();

  private:
    friend class BusyCounter;
    struct Parties;
    static Parties& parties();
};

}  // namespace parlivo
