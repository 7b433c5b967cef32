#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The class home, root of the class tab; the tab gate recognises the class tab by it.
class ClassController : public BaseViewController {
  public:
    // Opens the class creation screen (a teacher's).
    void gotoCreateClassView();
};

}  // namespace parlivo
