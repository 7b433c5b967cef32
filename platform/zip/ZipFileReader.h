#pragma once

struct zlib_filefunc64_def_s;

namespace parlivo {

// How minizip reads an archive here: read-only, through pread and a 64 KB window of the file
// kept in memory, instead of through stdio, whose buffer each seek drops. minizip looks for the
// end of the central directory by reading backwards a kilobyte at a time across up to 64 KB
// (twice: once for the zip64 locator), and moves between each entry's header and data; through
// stdio each such step took a seek and a read call. Reads of a window or more go straight to
// the caller's buffer.
void fillWindowedReadFunctions(zlib_filefunc64_def_s& functions);

}  // namespace parlivo
