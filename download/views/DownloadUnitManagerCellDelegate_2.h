#pragma once

#include "download/views/V3_UnitOfDownloadManagerDelegate.h"

namespace parlivo {

// What an older unit row asks of its unit list: the same two requests as the current row's.
using DownloadUnitManagerCellDelegate_2 = V3_UnitOfDownloadManagerDelegate;

}  // namespace parlivo
