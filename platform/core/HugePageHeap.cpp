#include "platform/core/HugePageHeap.h"

#include <cstddef>
#include <cstdint>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/core/SanitizedBuild.h"

namespace parlivo {

// A sanitizer's allocator serves malloc there: the heap is left as it is.
#if !PARLIVO_SANITIZED_BUILD

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHeapReserve = 32 * kHugePage;
// The first megabytes stay in small pages: a launch uses less than one, and faulting in a
// whole 2 MB page for it would cost more than the small pages it touches.
constexpr std::size_t kSmallPagesFirst = kHugePage;
// Setting the reserve fixes the size from which malloc maps a block of its own; this is the
// largest it would reach by itself. Bigger buffers then come from the heap and are reused
// instead of being mapped, faulted in and unmapped each time.
constexpr std::size_t kOwnMappingFrom = std::size_t{32} << 20;
// Small enough to come from the heap rather than a mapping of its own; enough of them to use up
// whatever the heap holds free at its top, so that the last one makes it grow.
constexpr std::size_t kProbeSize = std::size_t{32} << 10;
constexpr int kMaxProbes = 64;

std::uintptr_t heapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

}  // namespace

void backHeapWithHugePages() {
    // Each growth of the heap now reserves this much more address space, and keeps it when
    // memory is freed; pages are still only made when first touched.
    if (mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve)) == 0 ||
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingFrom)) == 0) {
        return;
    }
    const std::uintptr_t before = heapEnd();
    void* probes[kMaxProbes] = {};
    int count = 0;
    while (count < kMaxProbes && heapEnd() == before) {
        probes[count++] = malloc(kProbeSize);
    }
    for (int index = 0; index < count; ++index) {
        free(probes[index]);
    }
    const std::uintptr_t first = (before + kSmallPagesFirst + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = heapEnd() & ~(kHugePage - 1);
    if (last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

#else

void backHeapWithHugePages() {}

#endif

}  // namespace parlivo
