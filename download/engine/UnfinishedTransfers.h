#pragma once

namespace parlivo {

// At launch, before any transfer starts: the package transfers that an earlier run was running
// when it was killed go on from what they wrote. A download row whose address one of them was
// loading, and that has no resume data of its own, gets its resume data, so the next start or
// resume of the row asks only for the rest (a Range with If-Range: a file changed since comes
// whole). The files that no row wants are removed. Costs one look at the download folder when
// nothing was left.
void keepUnfinishedTransfersForTheirRows();

}  // namespace parlivo
