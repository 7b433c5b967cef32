#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The study home, root of the first tab; its title comes from the tab bar.
class MainPageController : public BaseViewController {};

}  // namespace parlivo
