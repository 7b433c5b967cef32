/*
 * Makes the raw parts of test packages: escaped XML text, files on disk and zip archives. Both zip
 * helpers work from a temporary place under /tmp, stop at the first failed ZipResult and throw
 * with its description. One returns the bytes of an archive of in-memory entries, the other
 * archives a folder that a callback has filled.
 */
#include "tests/support/PackageFiles.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/zip/ZipWriter.h"

namespace parlivo::testing {

std::string xmlEscaped(const std::string& text) {
    std::string result;
    // A single pass over the input means that an ampersand added here is not escaped again: A&B
    // gives A&amp;B.
    for (const char c : text) {
        switch (c) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            default:
                result += c;
        }
    }
    return result;
}

std::string xmlTextElement(const char* name, const std::string& value) {
    // Only the value is escaped, so the name must already be a valid element name.
    return text::format("<%s>%s</%s>", name, xmlEscaped(value).c_str(), name);
}

Data bytesOf(const std::string& text) {
    return Data(text.begin(), text.end());
}

void writePackageFile(const std::filesystem::path& path, const Data& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so that case ends here as well.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string zipWith(const std::vector<std::pair<std::string, std::string>>& entries) {
    char pattern[] = "/tmp/parlivo-entries-XXXXXX";
    const int file = mkstemp(pattern);
    if (file < 0) {
        throw std::runtime_error("cannot make a temporary zip");
    }
    // Only the unique name is wanted from mkstemp; the writer opens the path itself.
    close(file);
    const std::string path = pattern;
    ZipWriter writer;
    ZipResult result = writer.open(path);
    for (auto entry = entries.begin(); result.ok() && entry != entries.end(); ++entry) {
        result = writer.addData(entry->first, entry->second, ZipMethod::Store);
    }
    if (result.ok()) {
        result = writer.close();
    }
    // The archive is read after the writer has closed it, because a zip's directory of entries
    // comes at its end. The file is removed before the result is checked, so a failed write leaves
    // nothing in /tmp.
    const std::string bytes = fileio::readFile(path).value_or("");
    std::filesystem::remove(path);
    if (!result.ok()) {
        throw std::runtime_error("cannot write a zip of entries: " + result.description());
    }
    return bytes;
}

void zipStagedFolder(const std::string& folder, const std::string& zipPath,
                     const std::function<void(const std::string& stagingFolder)>& writeInto) {
    char pattern[] = "/tmp/parlivo-package-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder for " + zipPath);
    }
    // The destructor removes the staging folder on every way out, including an exception from
    // writeInto or the throw at the end. The error code overload keeps the removal from throwing
    // while another exception unwinds.
    struct RemovedAtEnd {
        std::string folder;
        ~RemovedAtEnd() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } const staging{pattern};
    writeInto(staging.folder);
    ZipWriter writer;
    ZipResult result = writer.open(zipPath);
    if (result.ok()) {
        // With "PL7A" as the folder, staging/PL7A is added under the prefix "PL7A/", and whatever
        // the callback wrote beside it stays out.
        result = folder.empty() ? writer.addFolder(staging.folder)
                                : writer.addFolder(staging.folder + "/" + folder, folder + "/");
    }
    if (result.ok()) {
        result = writer.close();
    }
    if (!result.ok()) {
        throw std::runtime_error("cannot write " + zipPath + ": " + result.description());
    }
}

}  // namespace parlivo::testing
