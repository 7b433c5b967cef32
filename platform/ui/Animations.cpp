/*
 * Keeps the process-wide animation switch, an atomic readable from any thread, and a separate
 * capture pointer for each thread.
 */
#include "platform/ui/Animations.h"

#include <atomic>

namespace parlivo::ui {
namespace {

std::atomic<bool> animationsEnabled{true};

AnimationCapture*& installedAnimationCapture() {
    thread_local AnimationCapture* capture = nullptr;
    return capture;
}

}  // namespace

void setAnimationsEnabled(bool enabled) {
    animationsEnabled = enabled;
}

bool areAnimationsEnabled() {
    return animationsEnabled;
}

AnimationCapture* AnimationCapture::current() {
    return installedAnimationCapture();
}

// Scopes must end in reverse order on the thread that made them, since each puts back the pointer
// it found.
AnimationCapture::Scope::Scope(AnimationCapture& capture) : previous_(installedAnimationCapture()) {
    installedAnimationCapture() = &capture;
}

AnimationCapture::Scope::~Scope() {
    installedAnimationCapture() = previous_;
}

}  // namespace parlivo::ui
