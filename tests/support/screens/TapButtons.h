#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace parlivo::testing {

// A full-width button titled `title` at height `y` of a test's own screen, running `action` when
// tapped while the screen lives.
inline void addTapButton(ui::ViewController& screen, const std::string& title, double y,
                         std::function<void()> action) {
    auto button = ui::Button::create({20, y, 280, 44});
    button->setTitle_forState(title, ui::ControlStateNormal);
    button->addTarget(screen.weak_from_this(), ui::TouchUpInside,
                      [action = std::move(action)](ui::Control&) { action(); });
    screen.view()->addSubview(button);
}

}  // namespace parlivo::testing
