/*
 * Frees space by emptying folders and then deleting the matching rows. Both methods first list a
 * folder's direct entries through entriesOf and hand that list to removeEach, so the folder itself
 * stays. Removal errors are ignored entry by entry, so true means that the folder could be listed,
 * not that every entry is gone. Rows are deleted only after the files have been dealt with.
 */
#include "study/ResourceDataUtilDelete.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "library/BookPackageFiles.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Clock.h"
#include "voice/ModelScore.h"
#include "voice/RecordingFolders.h"

namespace parlivo {

namespace {

namespace fs = std::filesystem;

// The entries of a folder; none when it cannot be listed.
std::optional<std::vector<fs::path>> entriesOf(const std::optional<std::string>& folder) {
    if (!folder) {
        return std::nullopt;
    }
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path());
    }
    // An error midway discards the entries gathered so far, so no caller empties a folder from a
    // partial list. An empty folder is different: it gives an empty list and counts as success.
    if (error) {
        return std::nullopt;
    }
    return entries;
}

void removeEach(const std::vector<fs::path>& entries) {
    for (const auto& entry : entries) {
        std::error_code ignored;
        fs::remove_all(entry, ignored);
    }
}

}  // namespace

bool ResourceDataUtilDelete::deleteModuleUnitWithBookId_withEid_unitModel(
    const std::string& bookId, const std::string& eid, const ModelBookDownloadEnableModuleUnit& unitModel) {
    const std::string moduleName = unitModel.name();
    const auto entries = entriesOf(BookPackageFiles::unitFolderPath(eid, moduleName));
    if (!entries) {
        return false;
    }
    removeEach(*entries);
    for (const auto& mark : ModelBookRecordOfDownloadUnit::selectByPropertyMaps(
             {{"bookId", bookId}, {"moduleName", moduleName}})) {
        mark->delete_();
    }
    UtilBooksOnLocal::insertBookDelete_module_time(bookId, moduleName, Clock::currentTime());
    return true;
}

bool ResourceDataUtilDelete::deleteYypcWithBookCode_unitModel(
    const std::string& eid, const ModelBookDownloadEnableModuleUnit& unitModel) {
    const std::string moduleName = unitModel.name();
    const auto working = entriesOf(recordingfolders::workingRecordingsFolder());
    // Both folders are listed before anything is removed, so the early return below leaves the
    // working recordings in place too.
    const auto best = entriesOf(recordingfolders::bestRecordingsFolder(eid, moduleName));
    if (!best) {
        return false;
    }
    // A working folder that cannot be listed does not stop the removal of the best recordings.
    if (working) {
        removeEach(*working);
    }
    removeEach(*best);
    for (const auto& score : ModelScore::selectByPropertyMaps({{"bid", eid}, {"moduleName", moduleName}})) {
        score->delete_();
    }
    return true;
}

}  // namespace parlivo
