/*
 * Checks callbacks tied to a shared owner, which run while the owner lives, answer a default value
 * once it has gone, and hold the owner for the length of a run.
 */
#include "platform/core/WeakCallback.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

struct Screen {
    int shown = 0;
};

TEST(WeakCallbackTest, RunsWhileTheOwnerLivesAndDoesNothingOnceItHasGone) {
    auto screen = std::make_shared<Screen>();
    // The lambda captures a raw pointer on purpose of the test: a shared pointer in it would keep
    // the screen alive, and the owner could never expire.
    const std::function<void(int)> show =
        weakCallback(screen, [raw = screen.get()](int count) { raw->shown += count; });

    show(2);
    EXPECT_EQ(screen->shown, 2);

    const std::weak_ptr<Screen> gone = screen;
    screen.reset();
    ASSERT_TRUE(gone.expired());
    show(5);  // would write into freed memory if it ran
}

TEST(WeakCallbackTest, AnswersTheDefaultValueOnceTheOwnerHasGone) {
    auto owner = std::make_shared<int>(0);
    const std::function<std::string(const std::string&)> destination =
        weakCallback(owner, [](const std::string& path) { return path + ".kept"; });
    EXPECT_EQ(destination("a"), "a.kept");
    owner.reset();
    EXPECT_EQ(destination("a"), "");
}

TEST(WeakCallbackTest, KeepsTheOwnerAliveWhileItRuns) {
    auto owner = std::make_shared<Screen>();
    const std::weak_ptr<Screen> watched = owner;
    std::function<void()> callback;
    callback = weakCallback(owner, [&owner, &watched] {
        // "owner" is captured by reference, so this drops the test's own pointer. Only the
        // reference held by the wrapper during the call keeps the object until the callback
        // returns, which is why it has expired right after.
        owner.reset();  // the last outside reference goes while the callback runs
        EXPECT_FALSE(watched.expired());
        watched.lock()->shown = 1;
    });
    callback();
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace parlivo
