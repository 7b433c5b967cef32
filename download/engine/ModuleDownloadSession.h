#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "download/engine/PackageUnpacker.h"
#include "platform/core/Data.h"

namespace parlivo {

class HttpTask;
struct DownloadProgress;
struct HttpError;

// One module of a book downloaded in place, for the screen that shows the download and asks
// the user what to do: the package's address, the transfer (from the address, or continued
// from resume data), pause and cancel, the module's resume file, a package an earlier run left
// behind, and the rows that mark the module present. It holds no view and asks nothing.
//
// Its files lie in the books folder, named by the book code E and the module M: "E_M_temp"
// holds the resume data of an interrupted transfer, "E_M_moduletemp.zip" the package while it
// is unpacked (where the package download puts it, and where it stays when it does not open).
//
// Main thread only. The callbacks run on the main thread, after the call that started them has
// returned, and only while the session lives. A session destroyed while its transfer runs
// pauses it, and the resume data still reach the resume file.
class ModuleDownloadSession : public std::enable_shared_from_this<ModuleDownloadSession> {
  public:
    struct Transfer {
        std::function<void(const DownloadProgress& progress)> progress;
        // The package is unpacked in the book's folder.
        std::function<void()> arrived;
        // With the address the failed transfer was created with.
        std::function<void(const HttpError& error, const std::string& failingUrl)> failed;
    };

    explicit ModuleDownloadSession(std::string bookCode);
    ~ModuleDownloadSession();
    ModuleDownloadSession(const ModuleDownloadSession&) = delete;
    ModuleDownloadSession& operator=(const ModuleDownloadSession&) = delete;

    const std::string& downloadingModuleUnit() const { return downloadingModuleUnit_; }
    void setDownloadingModuleUnit(std::string moduleName) { downloadingModuleUnit_ = std::move(moduleName); }
    // The address the content server gave last; empty before.
    const std::string& moduleResourceLocation() const { return moduleResourceLocation_; }

    // Whether the book code and the module being downloaded can name files in the books folder.
    bool canNameFiles() const;
    bool hasLeftoverPackage() const;
    // The module's resume data; none without a file, or with an empty or unreadable one.
    std::optional<Data> readResumeData() const;
    // Deletes the module's resume file, and the partial download it points to.
    void clearResumeData(const std::string& moduleName) const;
    // The resume data of a failed transfer, written by the next pause whose transfer gives none.
    void keepFailedResumeData(Data resumeData) { resumeDataDownload_ = std::move(resumeData); }

    // Asks the content server for the package address of the module being downloaded. `found`
    // gets a non-empty address; an answer without one fails as a refused request does.
    void requestModuleResourceLocation(std::function<void(const std::string& location)> found,
                                       std::function<void()> failed);
    // Starts the transfer of the module's package, from the address or from the resume data
    // when given. False when the book code or the module name cannot name a file: nothing is
    // sent, and `failed` gets the package download's refusal.
    bool downloadResource(const std::string& location, const Data& resumeData, const std::string& moduleName,
                          Transfer transfer);
    // Stops the transfer keeping its resume data in the module's resume file (replacing an older
    // one); when the transfer gives none, those of the failure kept before are written instead.
    void pause();
    // Stops the transfer without resume data; the resume file stays.
    void cancel();

    // Unpacks the package left in the books folder into the book's folder. It is deleted
    // whatever comes of it: one that does not open would block the module for good. Asked
    // again while it unpacks, nothing more happens: the running unpack answers once.
    void unpackLeftoverPackage(std::function<void(UnpackResult result)> done);
    // The rows that mark the module being downloaded present for the book id, at the clock's now.
    void recordModulePresent(const std::string& bookId) const;

  private:
    // "<code>_<module><suffix>" in the books folder; none when either name is not one path
    // component.
    std::optional<std::string> moduleFile(const std::string& moduleName, const char* suffix) const;

    const std::string bookCode_;
    std::string downloadingModuleUnit_;
    std::string moduleResourceLocation_;
    std::shared_ptr<HttpTask> downloadTask_;
    Data resumeDataDownload_;
    bool isUnpackingLeftover_ = false;
};

}  // namespace parlivo
