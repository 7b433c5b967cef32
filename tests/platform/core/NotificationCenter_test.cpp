/*
 * Exercises the default notification center: observers register a callback under a name,
 * optionally for one sender, and a post runs the matching callbacks before it returns. The center
 * does not keep an observer alive, so the tests hold each one in a shared_ptr, and a registration
 * goes dead with it. Several tests change registrations or owners from inside a callback, to pin
 * down what a post already under way still delivers.
 */
#include "platform/core/NotificationCenter.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class NotificationCenterTest : public testing::SandboxTest {
  protected:
    static NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
};

TEST_F(NotificationCenterTest, DeliversTheNameObjectAndUserInfoToObserversOfThatName) {
    auto observer = std::make_shared<int>(0);
    std::vector<std::string> received;
    center().addObserver(observer, "loginSucceeded", nullptr, [&](const Notification& note) {
        // A failed ASSERT returns from this lambda only, but that is enough to guard the
        // dereference below.
        ASSERT_NE(note.objectAs<std::string>(), nullptr);
        EXPECT_EQ(note.objectAs<int>(), nullptr);
        received.push_back(note.name + ":" + *note.objectAs<std::string>() + ":" +
                           note.userInfo["id"].dump());
    });

    center().post("loginSucceeded", std::string("mike"), Value{{"id", 12}});
    center().post("loginFailed", std::string("mike"));

    EXPECT_EQ(received, std::vector<std::string>{"loginSucceeded:mike:12"});
}

TEST_F(NotificationCenterTest, ADestroyedObserverIsNeverCalledAndItsEntryIsDropped) {
    auto observer = std::make_shared<int>(0);
    auto capturedByCallback = std::make_shared<int>(0);
    int calls = 0;
    // The stored callback holds a second reference to capturedByCallback, so the count stays at 2
    // until the center destroys the callback.
    center().addObserver(observer, "changed", nullptr,
                         [&calls, capturedByCallback](const Notification&) { ++calls; });
    observer.reset();

    center().post("changed");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(capturedByCallback.use_count(), 1);  // the expired entry and its callback are gone
}

TEST_F(NotificationCenterTest, AnObserverRemovedOrDestroyedDuringAPostIsNotCalledByIt) {
    auto first = std::make_shared<int>(1);
    auto removed = std::make_shared<int>(2);
    auto destroyed = std::make_shared<int>(3);
    auto otherName = std::make_shared<int>(4);
    std::vector<int> called;
    // This callback must run before the others, which relies on registration order. It takes each
    // of them out in a different way: removal without a name, loss of the last owner, and removal
    // for one name.
    center().addObserver(first, "changed", nullptr, [&](const Notification&) {
        called.push_back(1);
        center().removeObserver(removed.get());
        destroyed.reset();
        center().removeObserver(otherName.get(), "changed");
    });
    center().addObserver(removed, "changed", nullptr, [&](const Notification&) { called.push_back(2); });
    center().addObserver(destroyed, "changed", nullptr, [&](const Notification&) { called.push_back(3); });
    center().addObserver(otherName, "changed", nullptr, [&](const Notification&) { called.push_back(4); });
    // Removing otherName for "changed" alone leaves this entry, so the second post adds 40.
    center().addObserver(otherName, "other", nullptr, [&](const Notification&) { called.push_back(40); });

    center().post("changed");
    center().post("other");
    EXPECT_EQ(called, (std::vector<int>{1, 40}));
}

TEST_F(NotificationCenterTest, AnObserverStaysAliveWhileItsCallbackRuns) {
    struct Screen {
        std::shared_ptr<Screen>* owner = nullptr;
        int refreshes = 0;
    };
    auto screen = std::make_shared<Screen>();
    screen->owner = &screen;
    std::weak_ptr<Screen> weak = screen;
    Screen* raw = screen.get();
    // The capture is a raw pointer because a captured shared_ptr would itself keep the screen
    // alive and prove nothing about the center.
    center().addObserver(screen, "refresh", nullptr, [raw](const Notification&) {
        raw->owner->reset();  // the last outside owner lets go in the middle of the callback
        ++raw->refreshes;     // still alive here
    });

    center().post("refresh");
    EXPECT_TRUE(weak.expired());
}

TEST_F(NotificationCenterTest, AnObserverWithASenderHearsOnlyThatSender) {
    // Only the addresses of alice and bob matter: a sender is matched by identity, and a post
    // without one does not reach an observer that named a sender.
    int alice = 0;
    int bob = 0;
    auto anyone = std::make_shared<int>(0);
    auto aliceOnly = std::make_shared<int>(0);
    std::multiset<std::string> heard;
    center().addObserver(anyone, "typing", nullptr, [&](const Notification&) { heard.insert("anyone"); });
    center().addObserver(aliceOnly, "typing", &alice, [&](const Notification& note) {
        EXPECT_EQ(note.sender, &alice);
        heard.insert("alice only");
    });

    const struct {
        const void* sender;
        std::multiset<std::string> expected;
    } cases[] = {
        {nullptr, {"anyone"}},
        {&alice, {"anyone", "alice only"}},
        {&bob, {"anyone"}},
    };
    for (const auto& c : cases) {
        heard.clear();
        center().post("typing", {}, {}, c.sender);
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(NotificationCenterTest, CallbacksMayPostAddAndRemoveWithoutDeadlock) {
    auto observer = std::make_shared<int>(0);
    auto late = std::make_shared<int>(0);
    std::vector<std::string> heard;
    center().addObserver(observer, "first", nullptr, [&](const Notification&) {
        heard.push_back("first");
        center().addObserver(late, "first", nullptr, [&](const Notification&) { heard.push_back("late"); });
        // The nested post delivers at once, so "second" is heard before the removal below takes
        // observer out.
        center().post("second");
        center().removeObserver(observer.get());
    });
    center().addObserver(observer, "second", nullptr,
                         [&](const Notification&) { heard.push_back("second"); });

    center().post("first");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));  // added during the post: not this one
    // With observer removed, only late answers, and the callback that would register late again no
    // longer runs.
    center().post("first");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "late"}));
}

}  // namespace
}  // namespace parlivo
