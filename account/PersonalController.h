#pragma once

#include "foundation/BaseViewController.h"

namespace parlivo {

// The user's own page, root of the "我的" tab.
class PersonalController : public BaseViewController {};

}  // namespace parlivo
