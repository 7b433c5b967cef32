#pragma once

#include <memory>

#include "platform/ui/TabBarController.h"

namespace parlivo {

// A messaging tab controller of its own, which no screen of the application opens: the
// window's root is always the main tab bar.
class KOVAMainTabController : public ui::TabBarController {
  public:
    // The root screen of the application's window when it is one of these, else null (always
    // null in this application).
    static std::shared_ptr<KOVAMainTabController> instance();
};

}  // namespace parlivo
