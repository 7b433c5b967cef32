#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "download/store/RecordOfModelKindsDownload.h"
#include "library/UserBookShelfOnLocal.h"
#include "platform/core/Data.h"

namespace parlivo {

struct DownloadProgress;

// The download rows (one per identity) and the questions the shelf, detail and download
// screens ask about a book on the device, by book code. Every row operation returns once the
// record store has run it; operations on an identity without a row change nothing.
class Util_RecordOfKindsDownload {
  public:
    // Removes a file or folder inside the books folder (nothing else); errors are ignored.
    static void deleteFile(const std::string& path);
    // Writes resume data to their file atomically, replacing it; nothing for an empty path or
    // no data; a failure is logged.
    static void writeResumeDataFile(const std::string& path, const Data& resumeData);
    // Removes a resume-data file together with the partial download it points to.
    static void deleteResumeDataFile(const std::string& path);

    static std::shared_ptr<RecordOfModelKindsDownload> recordOfDownloadStateWithIdentity(
        const std::string& identity);
    // An existing row only gets the address; otherwise a new row in state 1.
    static void insertRecordOfDownloadWithResouce_identity(const std::string& url,
                                                           const std::string& identity);
    // State 10 also empties the address.
    static void updateRecordOfDownloadState_state(const std::string& identity, std::int64_t state);
    // Stores both counts, and state 7 once the whole package has arrived.
    static void updateRecordOfDownloadProgress_progress(const std::string& identity,
                                                        const DownloadProgress& progress);
    static void updateRecordOfDownloadProgress_downloadData_totalData(const std::string& identity,
                                                                      std::int64_t downloadData,
                                                                      std::int64_t totalData);
    static void updateRecordOfDownloadStateWithLocation_state(const std::string& url, std::int64_t state);
    static void updateRecordOfBookPath(const std::string& eid);
    static void updateRecordOfModulePath_moduleName(const std::string& eid, const std::string& moduleName);
    static void downloadDownTheTaskWithIdentity(const std::string& identity);
    // Removes the resume data, the package copy and, for a book, its unpack folder, and zeroes
    // the counts; the row, its state and its address stay.
    static void clearDownloadDataTotally(const std::string& identity);

    static BookPackageState bookStateInLocal(const std::string& eid);
    static bool isDownloadStateOfBook(const std::string& eid);
    static ShelfBookCheck bookOfUserStateInLocal(const std::string& eid);
    // The callback is required and runs once, after the rows and files.
    static void deleteUserShelfBookWithEid_finishRefreshView(const std::string& eid,
                                                             const std::function<void()>& finish);
    static void deleteUserShelfBookCombineLocalResourceWithEid_finishRefreshView(
        const std::string& eid, const std::function<void()>& finish);
};

}  // namespace parlivo
