#include "platform/ui/Animations.h"

#include <atomic>

namespace parlivo::ui {
namespace {

std::atomic<bool> animationsEnabled{true};

}  // namespace

void setAnimationsEnabled(bool enabled) {
    animationsEnabled = enabled;
}

bool areAnimationsEnabled() {
    return animationsEnabled;
}

}  // namespace parlivo::ui
