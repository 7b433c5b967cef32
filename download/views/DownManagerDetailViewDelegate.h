#pragma once

#include "download/views/V3_DetailOfDownManagerDelegate.h"

namespace parlivo {

// What the older unit list reports to its owner: the same six operations as the current list's.
using DownManagerDetailViewDelegate = V3_DetailOfDownManagerDelegate;

}  // namespace parlivo
