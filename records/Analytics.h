#pragma once

#include <cstdint>
#include <memory>

namespace parlivo {

// The learning-time tracker: times one study activity at a time (a LearningRecordType) and adds
// each finished span to the ModelLearningRecord row of the user, the kind and the local day.
// Resigning the active state ends the running span and becoming active again restarts it.
// Main thread only.
//
// Spans are measured on the clock's monotonic reading, so a wall clock set back or forward
// mid-span neither records negative time nor inflates the span; the wall clock only names the
// day ("yyyy-MM-dd") and fills startTime.
class Analytics : public std::enable_shared_from_this<Analytics> {
  public:
    static std::shared_ptr<Analytics> sharedInstance();
    ~Analytics();

    // Starts a span of the kind now; a running span of any kind is dropped unrecorded.
    void beginTrackEvent(std::uint64_t kind);
    // Records the running span when it is of this kind; ends the running span in every case.
    void endTrackEvent(std::uint64_t kind);
    // For a view timed while it is on screen: begins the kind's span when the view is shown and
    // records it when the view goes.
    void trackEventWhileShown(std::uint64_t kind, bool shown);
    void appWillResignActive();
    void appDidBecomeActive();

    // Seconds since 1970 when the running span began; 0 while none runs.
    double startTime() const { return startTime_; }
    void setStartTime(double startTime) { startTime_ = startTime; }
    std::uint64_t eventType() const { return eventType_; }
    void setEventType(std::uint64_t eventType) { eventType_ = eventType; }
    bool isPause() const { return isPause_; }
    void setIsPause(bool isPause) { isPause_ = isPause; }

  private:
    Analytics() = default;
    void observeApplication();

    double startTime_ = 0;
    double startMonotonic_ = 0;
    std::uint64_t eventType_ = 0;
    bool isPause_ = false;
};

}  // namespace parlivo
