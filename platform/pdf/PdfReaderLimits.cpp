#include "platform/pdf/PdfReaderLimits.h"

#include <algorithm>

#include <sys/resource.h>

#include "platform/core/SanitizedBuild.h"
#include "platform/pdf/PdfDocument.h"

namespace parlivo {
namespace {

// Lowered to the limits this process was given, when those are lower.
bool limit(int resource, rlim_t soft, rlim_t hard) {
    rlimit value{};
    if (getrlimit(resource, &value) != 0) {
        return false;
    }
    value = {std::min(soft, value.rlim_max), std::min(hard, value.rlim_max)};
    return setrlimit(resource, &value) == 0;
}

}  // namespace

bool limitPdfReader(std::uint64_t mapped) {
    // A sanitizer reserves terabytes of address space for itself: there the processor time
    // bounds the memory too.
    const auto memory = PdfDocument::kMaxReadingMemory + mapped;
    if (!kSanitizedBuild && !limit(RLIMIT_AS, memory, memory)) {
        return false;
    }
    // Past the soft limit the kernel sends SIGXCPU, which ends the process; the hard limit kills.
    return limit(RLIMIT_CPU, PdfDocument::kMaxReadingCpuSeconds, PdfDocument::kMaxReadingCpuSeconds + 1) &&
           limit(RLIMIT_CORE, 0, 0);
}

}  // namespace parlivo
