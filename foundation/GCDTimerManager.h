#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace parlivo {

class DispatchQueue;
class DispatchTimer;

// Keeps dispatch timers under names, so the code that starts a timer and the code that stops
// it share only the name. Starting a live name again re-arms its timer (which keeps its first
// queue) instead of making another.
//
// Actions run on the timer's queue, which may be a background queue, so the two dictionaries
// are guarded by a lock and read through copies.
class GCDTimerManager : public std::enable_shared_from_this<GCDTimerManager> {
  public:
    using Action = std::function<void()>;
    using TimerContainer = std::map<std::string, std::shared_ptr<DispatchTimer>>;
    using ActionBlockCache = std::map<std::string, std::vector<Action>>;

    // Action options. Any other value re-arms the timer and keeps its handler.
    static constexpr unsigned kActionOptionReplace = 0;  // only the newest action runs
    static constexpr unsigned kActionOptionCollect = 1;  // every action given since the last fire runs
    static constexpr std::uint64_t kLeewayNanoseconds = 100'000'000;

    static GCDTimerManager& sharedInstance();
    // A manager let go of (a test's reset) cancels every timer it keeps.
    ~GCDTimerManager();

    // First fire one interval from now, then every interval. Nothing happens without a name; a
    // null queue means the default global queue. A timer that does not repeat cancels itself
    // after its first fire.
    void scheduledDispatchTimerWithName_timeInterval_queue_repeats_actionOption_action(
        const std::optional<std::string>& timerName, double interval, std::shared_ptr<DispatchQueue> queue,
        bool repeats, unsigned actionOption, Action action);
    // "timer", every 0.1 s on the main queue, replacing the action.
    void scheduledDispatchTimerWithAction(Action action);

    // Stops the named timer and forgets its collected actions; nothing for an unknown name.
    void cancelTimerWithName(const std::string& timerName);
    void cancelTimer();
    // Stops every timer; the collected actions stay.
    void cancelAllTimer();

    void cacheAction_forTimer(Action action, const std::string& timerName);
    void removeActionCacheForTimer(const std::string& timerName);

    TimerContainer timerContainer() const;
    ActionBlockCache actionBlockCache() const;

  private:
    GCDTimerManager() = default;
    std::vector<Action> takeCachedActions(const std::string& timerName);

    mutable std::mutex mutex_;
    TimerContainer timerContainer_;
    ActionBlockCache actionBlockCache_;
};

}  // namespace parlivo
