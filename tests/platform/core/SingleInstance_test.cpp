/*
 * Checks that SingleInstance keeps one shared object per type, makes it on first request and makes
 * a new one after a reset. A reset clears one type, while resetSingletonsForTesting walks over
 * them all. The instances live across tests, so the order test empties them first. Its types write
 * to one shared event list from their constructors and destructors, and the test compares that
 * list.
 */
#include "platform/core/SingleInstance.h"

#include <atomic>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

using Events = std::vector<std::string>;

// What the instances below did, in order.
Events& events() {
    static Events happened;
    return happened;
}

struct Counter {
    int value = 0;
};

struct Other {
    int value = 0;
};

TEST(SingleInstanceTest, GivesOneInstanceUntilItIsResetThenAFreshOne) {
    int made = 0;
    const auto make = [&made] {
        ++made;
        return std::make_shared<Counter>();
    };
    const auto first = SingleInstance<Counter>::get(make);
    first->value = 7;
    EXPECT_EQ(SingleInstance<Counter>::get(make), first);
    EXPECT_EQ(made, 1);

    SingleInstance<Other>::get()->value = 3;
    SingleInstance<Counter>::reset();
    const auto second = SingleInstance<Counter>::get(make);
    // The first pointer still holds the old object, so the new one cannot land on the same address
    // and look equal by chance.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->value, 0);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(SingleInstance<Other>::get()->value, 3) << "resetting one type leaves the others";

    // The instance made again after its own reset is still released by the walk.
    resetSingletonsForTesting();
    const auto third = SingleInstance<Counter>::get(make);
    EXPECT_NE(third, second);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(SingleInstance<Other>::get()->value, 0);
}

TEST(SingleInstanceTest, ThreadsAskingTogetherShareTheOneInstanceMadeOnce) {
    struct Shared {};
    constexpr int kThreads = 8;
    std::atomic<int> made{0};
    // Holds each thread until all eight have arrived, so that their requests overlap.
    std::latch start(kThreads);
    std::vector<std::shared_ptr<Shared>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&, index] {
            start.arrive_and_wait();
            seen[index] = SingleInstance<Shared>::get([&made] {
                ++made;
                // Gives other threads a chance to ask while the instance is still being made.
                std::this_thread::yield();
                return std::make_shared<Shared>();
            });
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(made, 1);
    for (const auto& instance : seen) {
        EXPECT_EQ(instance, seen.front());
    }
}

struct Early {
    Early() { events().push_back("Early made"); }
    ~Early() { events().push_back("Early gone"); }
};

struct Inner {
    Inner() { events().push_back("Inner made"); }
    ~Inner() { events().push_back("Inner gone"); }
};

// Made after Inner, which its constructor asks for. The first one to go asks for Early and for
// its own type again: both slots must be unlocked by then.
struct Late {
    static inline bool revives = true;
    Late() {
        SingleInstance<Inner>::get();
        events().push_back("Late made");
    }
    ~Late() {
        events().push_back("Late gone");
        // Only the first destructor to run asks again. Without this flag each released Late would
        // make another and the walk would have no end.
        if (std::exchange(revives, false)) {
            SingleInstance<Early>::get();
            SingleInstance<Late>::get();
        }
    }
};

TEST(SingleInstanceTest, TheWalkReleasesTheLastMadeFirstOutsideTheLocksAndWhatDestructorsMake) {
    resetSingletonsForTesting();
    events().clear();
    // Set again because any Late destroyed earlier leaves it false.
    Late::revives = true;
    SingleInstance<Early>::get();
    SingleInstance<Late>::get();
    EXPECT_EQ(events(), (Events{"Early made", "Inner made", "Late made"}));

    events().clear();
    resetSingletonsForTesting();
    // Late goes first, and its destructor gets a fresh Early, Inner and Late although the old
    // Early and Inner are not yet gone. Those two follow, and the second round releases the fresh
    // three, again last made first.
    EXPECT_EQ(events(),
              (Events{// first round
                      "Late gone", "Early made", "Inner made", "Late made", "Inner gone", "Early gone",
                      // second round: what the first one's destructor made
                      "Late gone", "Inner gone", "Early gone"}));

    events().clear();
    SingleInstance<Early>::get();
    EXPECT_EQ(events(), (Events{"Early made"})) << "nothing made during the walk outlives it";
    // Early's destructor writes to the event list, so it is released while that list surely
    // exists.
    resetSingletonsForTesting();
}

}  // namespace
}  // namespace parlivo
