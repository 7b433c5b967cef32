// The process's peak resident memory, for the growth benchmarks (each size in a process of its
// own, so that each peak is its size's own).
#pragma once

namespace parlivo::bench {

// The process's peak resident memory so far (since the last resetPeakMemory), in MiB; 0 when it
// cannot be read.
double peakMemoryMiB();

// Returns the heap's free memory to the system and starts the peak anew from what the process
// holds now, so that a peak read afterwards is that of the work that follows, not its set-up's.
// False when the kernel does not let the peak be reset.
bool resetPeakMemory();

}  // namespace parlivo::bench
