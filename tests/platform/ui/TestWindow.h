#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace parlivo::ui::testing {

// The root of a tree on screen, for the toolkit's own tests (the real Window builds on the
// same hook).
class TestWindow : public View {
  public:
    using View::View;
    bool isWindow() const override { return true; }
    std::string kindName() const override { return "TestWindow"; }
};

inline std::shared_ptr<TestWindow> makeWindow() {
    return make<TestWindow>(Rect{0, 0, 320, 568});
}

}  // namespace parlivo::ui::testing
