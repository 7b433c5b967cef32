/*
 * Times study spans and stores them. Beginning a span stamps a wall clock and a monotonic reading;
 * ending it turns the monotonic difference into seconds and adds them to the matching row, or
 * inserts one. A startTime_ above zero is the sign that a span runs. The application notifications
 * go through the same begin and end pair, with isPause_ remembering that a span was cut.
 */
#include "records/Analytics.h"

#include <algorithm>

#include "foundation/ConfigGlobal.h"
#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Application.h"
#include "records/ModelLearningRecord.h"

namespace parlivo {

std::shared_ptr<Analytics> Analytics::sharedInstance() {
    return SingleInstance<Analytics>::get([] {
        auto analytics = std::shared_ptr<Analytics>(new Analytics());
        // Called after construction because weak_from_this() yields nothing until a shared_ptr
        // owns the object.
        analytics->observeApplication();
        return analytics;
    });
}

Analytics::~Analytics() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void Analytics::observeApplication() {
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(weak_from_this(), ui::kApplicationWillResignActiveNotification, nullptr,
                       [this](const Notification&) { appWillResignActive(); });
    center.addObserver(weak_from_this(), ui::kApplicationDidBecomeActiveNotification, nullptr,
                       [this](const Notification&) { appDidBecomeActive(); });
}

void Analytics::beginTrackEvent(std::uint64_t kind) {
    startTime_ = Clock::currentTime();
    startMonotonic_ = Clock::currentMonotonicTime();
    eventType_ = kind;
}

void Analytics::endTrackEvent(std::uint64_t kind) {
    if (startTime_ > 0 && kind == eventType_) {
        const double elapsed = std::max(0.0, Clock::currentMonotonicTime() - startMonotonic_);
        const std::int32_t userId = ConfigGlobal::loginUserId();
        // The whole span goes to the day it ends on: 23:50 to 00:10 puts all 20 minutes on the new
        // day.
        const std::string day = DateFormatter("yyyy-MM-dd").stringFromDate(Clock::currentTime());
        const auto rows = ModelLearningRecord::selectByPropertyMaps(
            {{"userId", userId}, {"type", kind}, {"learningDate", day}});
        if (!rows.empty()) {
            rows.front()->updateByProperty_propertyValue("interval", rows.front()->interval() + elapsed);
        } else {
            ModelLearningRecord row;
            row.setInterval(elapsed);
            row.setUserId(userId);
            row.setLearningDate(day);
            row.setType(kind);
            row.setUploaded(false);
            row.insert();
        }
    }
    startTime_ = 0;
}

void Analytics::trackEventWhileShown(std::uint64_t kind, bool shown) {
    if (shown) {
        beginTrackEvent(kind);
    } else {
        endTrackEvent(kind);
    }
}

void Analytics::appWillResignActive() {
    if (startTime_ > 0) {
        // Ending clears startTime_ but keeps eventType_, which appDidBecomeActive needs to restart
        // the same kind.
        endTrackEvent(eventType_);
        isPause_ = true;
    }
}

void Analytics::appDidBecomeActive() {
    if (isPause_) {
        beginTrackEvent(eventType_);
        isPause_ = false;
    }
}

}  // namespace parlivo
