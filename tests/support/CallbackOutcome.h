#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/MainLoop.h"
#include "platform/net/HttpError.h"

namespace parlivo::testing {

// Records what the success and failure callbacks of one operation received, from any thread.
// `success()` and `failure()` make the callbacks to hand over; each records its LAST argument
// (the reply, the message, the error: the task or other leading arguments are dropped), so
// they fit any callback whose last parameter converts to Success or Failure. Copies share one
// record, so the callbacks may outlive the test's variable.
//
//     CallbackOutcome<PlainReply> outcome;
//     NetworkServiceUser::requestX(..., outcome.success(), outcome.failure());
//     ASSERT_TRUE(eventually([&] { return outcome.calls() > 0; }));
//     EXPECT_EQ(outcome.successes().at(0), std::nullopt);
template <class Success, class Failure = HttpError>
class CallbackOutcome {
  public:
    auto success() const {
        return [record = record_](const auto&... arguments) { record->add(record->successes, arguments...); };
    }
    auto failure() const {
        return [record = record_](const auto&... arguments) { record->add(record->failures, arguments...); };
    }

    // Both kinds together.
    int calls() const {
        std::lock_guard lock(record_->mutex);
        return static_cast<int>(record_->successes.size() + record_->failures.size());
    }
    std::vector<Success> successes() const {
        std::lock_guard lock(record_->mutex);
        return record_->successes;
    }
    std::vector<Failure> failures() const {
        std::lock_guard lock(record_->mutex);
        return record_->failures;
    }
    // What the latest call of each kind received; none before one.
    std::optional<Success> lastSuccess() const {
        std::lock_guard lock(record_->mutex);
        return last(record_->successes);
    }
    std::optional<Failure> lastFailure() const {
        std::lock_guard lock(record_->mutex);
        return last(record_->failures);
    }
    // Whether every call so far came on the main thread (true before any call).
    bool allOnMainThread() const {
        std::lock_guard lock(record_->mutex);
        return record_->allOnMain;
    }

  private:
    template <class T>
    static std::optional<T> last(const std::vector<T>& calls) {
        return calls.empty() ? std::nullopt : std::optional<T>(calls.back());
    }

    struct Record {
        std::mutex mutex;
        std::vector<Success> successes;
        std::vector<Failure> failures;
        bool allOnMain = true;

        template <class T, class... Arguments>
        void add(std::vector<T>& into, const Arguments&... arguments) {
            static_assert(sizeof...(Arguments) > 0, "a recorded callback takes at least one argument");
            const auto& last = std::get<sizeof...(Arguments) - 1>(std::tie(arguments...));
            std::lock_guard lock(mutex);
            into.push_back(T(last));
            allOnMain = allOnMain && MainLoop::main().isMainThread();
        }
    };
    std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

}  // namespace parlivo::testing
