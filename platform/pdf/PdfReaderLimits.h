#pragma once

#include <cstdint>

namespace parlivo {

// Bounds the calling process as PdfDocument's reader is bounded, before it reads a byte of the
// file: its address space (PdfDocument::kMaxReadingMemory besides the `mapped` bytes of the
// file's mapping), its processor time (past PdfDocument::kMaxReadingCpuSeconds it is ended) and
// no core file. Limits lower than these, which it was given, stay. Answers whether it could.
bool limitPdfReader(std::uint64_t mapped);

}  // namespace parlivo
