#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace parlivo {

// Releases every single instance, the last created first, and forgets them: the next use of
// each makes a fresh one. Every instance is taken out of its slot before any is destroyed, and
// none is destroyed while a lock is held, so a destructor may use another single instance or
// make one (what destructors make is released in a further round). Tests call this between
// tests; the running application never does.
void resetSingletonsForTesting();

namespace single_instance {

// Takes the instance out of one slot and hands it over (null when the slot is empty).
using Release = std::shared_ptr<void> (*)();

// The walk's list, in the order the instances were made.
void registerRelease(Release release);
void unregisterRelease(Release release);

}  // namespace single_instance

// The one instance of T in the process, made on first use, and the way to reset it. T is a
// service, or a small struct holding a part's static state, so that state is reset by the same
// walk. The slot is never destroyed: work on other threads may still reach the instance while
// the process exits.
//
// An accessor that answers a reference (`*SingleInstance<T>::get()`) gives one valid until the
// next reset: nothing may keep it across a reset, and a test resets only once the work it
// started on other threads is over.
template <class T>
class SingleInstance {
  public:
    // The instance, made by `make` (a callable answering a std::shared_ptr<T>) when there is
    // none. `make` runs under this slot's lock, so two threads never make two instances; it may
    // use other single instances, never this one.
    template <class Make>
    static std::shared_ptr<T> get(Make&& make) {
        Slot& slot = Slot::shared();
        std::lock_guard lock(slot.mutex);
        if (!slot.instance) {
            slot.instance = std::forward<Make>(make)();
            if (!slot.registered) {
                single_instance::registerRelease(&release);
                slot.registered = true;
            }
        }
        return slot.instance;
    }

    static std::shared_ptr<T> get() {
        return get([] { return std::make_shared<T>(); });
    }

    // Releases this one instance now, for the places that must let it go at a chosen moment;
    // it is destroyed once the slot's lock is dropped, unless someone still holds it.
    static void reset() {
        std::shared_ptr<void> released;
        Slot& slot = Slot::shared();
        std::lock_guard lock(slot.mutex);
        released = takeLocked(slot);
        if (slot.registered) {
            single_instance::unregisterRelease(&release);
            slot.registered = false;
        }
        // `lock` goes first (declared last), then `released`.
    }

  private:
    struct Slot {
        static Slot& shared() {
            static Slot* const slot = new Slot();
            return *slot;
        }
        std::mutex mutex;
        std::shared_ptr<T> instance;
        // Whether the walk's list names this slot.
        bool registered = false;
    };

    static std::shared_ptr<void> takeLocked(Slot& slot) {
        return std::shared_ptr<void>(std::move(slot.instance));
    }

    // Called by the walk, which has already emptied its list.
    static std::shared_ptr<void> release() {
        Slot& slot = Slot::shared();
        std::lock_guard lock(slot.mutex);
        slot.registered = false;
        return takeLocked(slot);
    }
};

}  // namespace parlivo
