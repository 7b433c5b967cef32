#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/zip/ZipResult.h"

namespace parlivo {

enum class ZipMethod { Deflate, Store };

// Writes a zip archive. Names are UTF-8 and flagged so; entries carry Unix permissions and
// the current time of the Clock. The archive is complete only after close() (or the
// destructor) has written its central directory.
//
//     ZipWriter writer;
//     writer.open(zipPath);
//     writer.addFolder(folder);
//     writer.addData("notes/readme.txt", "...");
//     const ZipResult result = writer.close();
class ZipWriter {
  public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates the archive, replacing a file at `path`; closes one open before.
    ZipResult open(const std::string& path);
    ZipResult addData(const std::string& entryName, std::string_view bytes,
                      ZipMethod method = ZipMethod::Deflate);
    ZipResult addFile(const std::string& entryName, const std::string& sourcePath,
                      ZipMethod method = ZipMethod::Deflate);
    // Every folder and regular file below `folder` in name order, under `prefix` followed by
    // its path relative to `folder` (so "" puts them at the top of the archive). Folders get
    // entries of their own, so empty ones survive; other kinds of files are left out.
    ZipResult addFolder(const std::string& folder, const std::string& prefix = "",
                        ZipMethod method = ZipMethod::Deflate);
    ZipResult close();

  private:
    ZipResult addFolderEntry(const std::string& entryName);
    ZipResult openEntry(const std::string& entryName, bool folder, ZipMethod method, std::uint64_t size);
    ZipResult writeEntryData(const std::string& entryName, const char* data, std::size_t size);
    ZipResult closeEntry(const std::string& entryName);

    void* archive_ = nullptr;  // minizip's zipFile
};

}  // namespace parlivo
