#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

// Where an object of a decoded object stream begins.
struct PdfObjectStart {
    int number;
    std::size_t at;
};

// Where each object of a decoded object stream begins, in the order of their numbers: the
// stream's header holds `count` pairs (the object's number, its offset from `first`) in plain
// digits, the offsets increasing and each number once. Empty for any other header: the library
// then reads the stream's objects itself.
std::vector<PdfObjectStart> pdfObjectStreamOffsets(std::string_view data, std::size_t count,
                                                   std::size_t first);

// Where object `number` begins, among `starts` as above.
std::optional<std::size_t> pdfObjectStart(const std::vector<PdfObjectStart>& starts, int number);

// Whether the object that begins at `at` of a decoded object stream is plainly a leaf: as above,
// with no "obj" and "endobj" around it there.
bool isPlainPdfLeafInStream(std::string_view data, std::size_t at);

}  // namespace parlivo
