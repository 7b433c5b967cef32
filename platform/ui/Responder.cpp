#include "platform/ui/Responder.h"

#include <mutex>

namespace parlivo::ui {

namespace {

std::mutex firstResponderMutex;
std::weak_ptr<Responder> firstResponder;

void setFirstResponder(std::weak_ptr<Responder> responder) {
    std::lock_guard lock(firstResponderMutex);
    firstResponder = std::move(responder);
}

}  // namespace

Responder::~Responder() = default;

std::shared_ptr<Responder> Responder::currentFirstResponder() {
    std::lock_guard lock(firstResponderMutex);
    return firstResponder.lock();
}

void Responder::resetForTesting() {
    setFirstResponder({});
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
    if (const auto current = currentFirstResponder(); current && !current->resignFirstResponder()) {
        return false;
    }
    setFirstResponder(weak_from_this());
    didBecomeFirstResponder();
    return true;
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
    setFirstResponder({});
    didResignFirstResponder();
}

void Responder::touchesBegan(const Touch& touch) {
    if (const auto next = nextResponder()) {
        next->touchesBegan(touch);
    }
}

void Responder::touchesMoved(const Touch& touch) {
    if (const auto next = nextResponder()) {
        next->touchesMoved(touch);
    }
}

void Responder::touchesEnded(const Touch& touch) {
    if (const auto next = nextResponder()) {
        next->touchesEnded(touch);
    }
}

void Responder::touchesCancelled(const Touch& touch) {
    if (const auto next = nextResponder()) {
        next->touchesCancelled(touch);
    }
}

}  // namespace parlivo::ui
