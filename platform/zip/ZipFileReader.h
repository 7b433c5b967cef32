#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/types.h>

struct zlib_filefunc64_def_s;

namespace parlivo {

// How minizip reads an archive here: read-only, through pread and a 64 KB window of the file
// kept in memory, instead of through stdio, whose buffer each seek drops. minizip looks for the
// end of the central directory by reading backwards a kilobyte at a time across up to 64 KB
// (twice: once for the zip64 locator), and moves between each entry's header and data; through
// stdio each such step took a seek and a read call. Reads of a window or more go straight to
// the caller's buffer. `openedFile` is set to the descriptor of the file minizip opens (-1 once
// it closes it), through which entries' stored bytes are read with readFileAt: minizip reads them
// by its own reading of the sizes, which misses ZIP64 ones.
void fillWindowedReadFunctions(zlib_filefunc64_def_s& functions, int& openedFile);

// Reads at `offset` until `length` bytes came or the file ended: their count, or -1 on an error.
ssize_t readFileAt(int fd, char* into, std::size_t length, std::uint64_t offset);

}  // namespace parlivo
