#pragma once

#include "classes/ClassTabRootController.h"

namespace parlivo {

// The class's notices: the root of the class tab bar's third tab. Its "nav_back" button closes the
// class tab bar.
class ClassOfNoticeController : public ClassTabRootController {};

}  // namespace parlivo
