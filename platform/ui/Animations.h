#pragma once

#include <functional>
#include <memory>

namespace parlivo::ui {

// The platform's global switch for view animations, which callers turn off around a table
// update so rows take their new heights without moving. Animations finish at once here either
// way; the switch keeps what was asked so a caller's choice can be read.
void setAnimationsEnabled(bool enabled);
bool areAnimationsEnabled();

// Takes over the view animations begun on the main thread while it is installed (an
// interactive transition holds them, to drive them by a percentage and finish or reverse
// them): it runs their changes and keeps their completions instead of posting them.
class AnimationCapture {
  public:
    virtual ~AnimationCapture() = default;
    virtual void captureAnimations(const std::function<void()>& animations) = 0;
    virtual void captureCompletion(std::weak_ptr<const void> owner,
                                   std::function<void(bool finished)> completion) = 0;

    // The capture installed on this thread, or null.
    static AnimationCapture* current();

    // Installs a capture for its lifetime (the previous one comes back afterwards).
    class Scope {
      public:
        explicit Scope(AnimationCapture& capture);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        AnimationCapture* previous_;
    };
};

}  // namespace parlivo::ui
