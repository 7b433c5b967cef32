#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Data.h"

namespace parlivo {

// What continues an interrupted download: the partial file the client kept and how many of
// its bytes are good, the validator the server gave the file ("ETag", else "Last-Modified")
// so a changed file is fetched whole again, and the whole file's length (-1 unknown).
// Callers store the encoded bytes and hand them back; they never look inside.
struct ResumeData {
    std::string url;
    std::string partialPath;
    std::int64_t length = 0;
    std::string validator;
    std::int64_t totalLength = -1;

    Data encode() const;
    // None when the bytes are not resume data of this client.
    static std::optional<ResumeData> decode(const Data& bytes);

    // The note a running transfer keeps beside its partial file: these resume data but the
    // length, so that when the process is killed mid-transfer a later run can continue the
    // file from what reached the disk. Written without waiting for the disk: a torn note is
    // unreadable and its file is not continued.
    static std::string notePath(const std::string& partialPath);
    void writeNote() const;
    static void removeNote(const std::string& partialPath);
    // The note's resume data for the file as it is on disk (its size the length); none without
    // a readable note or with an empty file.
    static std::optional<ResumeData> fromNote(const std::string& partialPath);
};

}  // namespace parlivo
