#pragma once

#include "classes/ClassTabRootController.h"

namespace parlivo {

// The class's details: the root of the class tab bar's first tab. Its "nav_back" button closes the
// class tab bar.
class ClassOfDetailController : public ClassTabRootController {};

}  // namespace parlivo
