#include "platform/ui/Responder.h"

#include <mutex>

#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Keyboard.h"

namespace parlivo::ui {

namespace {

struct FirstResponder {
    std::mutex mutex;
    std::weak_ptr<Responder> responder;
    // The same responder, compared against in its destructor, where the weak pointer has
    // already expired.
    const Responder* address = nullptr;
};

void setFirstResponder(const std::shared_ptr<Responder>& responder) {
    const auto first = SingleInstance<FirstResponder>::get();
    std::lock_guard lock(first->mutex);
    first->responder = responder;
    first->address = responder.get();
}

// Forgets a responder that is being destroyed; true when it had the focus.
bool forgetIfFirstResponder(const Responder* dying) {
    const auto first = SingleInstance<FirstResponder>::get();
    std::lock_guard lock(first->mutex);
    if (first->address != dying) {
        return false;
    }
    first->responder.reset();
    first->address = nullptr;
    return true;
}

// How deep the main thread is in changes of the first responder: becoming first responder
// resigns the current one inside it. The keyboard hears once, when the outermost change is
// complete, so moving the focus between two fields hides nothing.
thread_local int focusChangeDepth = 0;

template <class Change>
auto asOneFocusChange(Change change) {
    ++focusChangeDepth;
    try {
        const auto result = change();
        if (--focusChangeDepth == 0) {
            Keyboard::firstResponderDidChange();
        }
        return result;
    } catch (...) {
        --focusChangeDepth;
        throw;
    }
}

}  // namespace

Responder::~Responder() {
    // An input destroyed with the focus takes the keyboard with it. Observers hear of it on
    // the next pass of the loop, not from inside a destructor of the view tree.
    if (forgetIfFirstResponder(this)) {
        MainLoop::main().post([] { Keyboard::firstResponderDidChange(); });
    }
}

std::shared_ptr<Responder> Responder::currentFirstResponder() {
    const auto first = SingleInstance<FirstResponder>::get();
    std::lock_guard lock(first->mutex);
    return first->responder.lock();
}

bool Responder::isFirstResponder() const {
    return currentFirstResponder().get() == this;
}

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    if (weak_from_this().expired() || !canBecomeFirstResponderNow()) {
        return false;
    }
    return asOneFocusChange([this] {
        if (const auto current = currentFirstResponder(); current && !current->resignFirstResponder()) {
            return false;
        }
        setFirstResponder(shared_from_this());
        didBecomeFirstResponder();
        return true;
    });
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    if (!canResignFirstResponder()) {
        return false;
    }
    forceResignFirstResponder();
    return true;
}

void Responder::forceResignFirstResponder() {
    if (!isFirstResponder()) {
        return;
    }
    asOneFocusChange([this] {
        setFirstResponder(nullptr);
        didResignFirstResponder();
        return true;
    });
}

void Responder::touchesBegan_withEvent(const Touch& touch) {
    if (const auto next = nextResponder()) {
        next->touchesBegan_withEvent(touch);
    }
}

void Responder::touchesMoved_withEvent(const Touch& touch) {
    if (const auto next = nextResponder()) {
        next->touchesMoved_withEvent(touch);
    }
}

void Responder::touchesEnded_withEvent(const Touch& touch) {
    if (const auto next = nextResponder()) {
        next->touchesEnded_withEvent(touch);
    }
}

void Responder::touchesCancelled_withEvent(const Touch& touch) {
    if (const auto next = nextResponder()) {
        next->touchesCancelled_withEvent(touch);
    }
}

}  // namespace parlivo::ui
