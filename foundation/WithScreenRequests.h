#pragma once

#include "foundation/ScreenRequests.h"

namespace parlivo {

// Gives a screen of any base its request sender, `requests()` (foundation/ScreenRequests.h):
// BaseViewController is one, and a screen on another base (the chat kit's session view, a
// plain ui::ViewController) takes it the same way:
//
//     class TeamMembersScreen : public WithScreenRequests<ui::ViewController> { … };
template <class Screen>
class WithScreenRequests : public Screen {
  public:
    using Screen::Screen;

    // The screen's request sender: replies on the main thread while the screen lives.
    const ScreenRequests& requests() const { return requests_; }

  private:
    ScreenRequests requests_{*this};
};

}  // namespace parlivo
