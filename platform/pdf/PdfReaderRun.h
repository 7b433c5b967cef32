#pragma once

#include "platform/core/HelperProcess.h"
#include "platform/pdf/PdfPageCount.h"

namespace parlivo {

// What a run of parlivo_pdf_pages gave: its answer, or, when it was stopped at a limit, did not
// run or failed, PdfDocument's reason and what happened, for the log. Stopped at its memory or
// processor limit, the file needs more than a guide does; stopped only by the clock, or never
// started, the file is not at fault.
PdfPageCount pageCountOfRun(const HelperRun& run);

}  // namespace parlivo
