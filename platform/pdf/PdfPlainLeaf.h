#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace parlivo {

// Where a PDF's offsets count from: the first "%PDF-" header with a version (digits, a point,
// digits) in its first 1,024 bytes, as the PDF library finds it; 0 when there is none.
std::size_t pdfHeaderOffset(std::string_view file);

// Whether the object written as "number generation obj" at `offset` (from the header) of `file`
// is plainly a leaf of the page tree: a dictionary that names no /Kids, followed by "endobj",
// in the plain syntax every reader reads alike. Anything else, or anything unusual in it (a
// name with # escapes, a comment, a control byte, deep nesting, more than 16 KB), answers
// false, and the PDF library reads the object instead: the library builds every value of a
// page (its resources, its box) to answer the same, twenty times the cost.
bool isPlainPdfLeaf(std::string_view file, std::uint64_t offset, int number, int generation);

}  // namespace parlivo
