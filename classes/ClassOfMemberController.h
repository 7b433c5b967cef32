#pragma once

#include "classes/ClassTabRootController.h"

namespace parlivo {

// The class's members: the root of the class tab bar's second tab. Its "nav_back" button closes the
// class tab bar.
class ClassOfMemberController : public ClassTabRootController {};

}  // namespace parlivo
