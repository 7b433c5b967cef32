#pragma once

namespace parlivo {

class MainLoop;

// Runs the main loop until the download engines are idle: no step queued or running on their
// queue and no transfer in flight, three checks in a row (a finished step may hand work to the
// main loop that queues another), or until `seconds` have passed. Answers whether they became
// idle. Main thread only.
bool settleDownloadSteps(MainLoop& loop, double seconds);

}  // namespace parlivo
