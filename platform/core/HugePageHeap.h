#pragma once

namespace parlivo {

// Lets the heap's growth after its first megabytes, up to 64 MB, be backed by 2 MB pages. On a virtual
// machine the first touch of each fresh 4 KB page is the main cost of work that allocates much (a hundred
// thousand records, a big book): one fault per 2 MB instead of 512 makes it several times
// cheaper. The heap then keeps up to 64 MB of freed memory instead of giving it back at once.
// Call it first in main, before any thread starts; it does nothing when another allocator
// (a sanitizer's) serves malloc or the system refuses.
void backHeapWithHugePages();

}  // namespace parlivo
