/*
 * Sets up, feeds and inspects the whole-book download engine for tests. startDownloads() prepares
 * the database, the network status and the delegate; a test then serves books or seeds rows and
 * files as if an earlier run had left them, and stopDownloads() lets the engine's singletons go.
 * The recording delegate turns callbacks into text lines under a mutex, so they can be read from
 * the test's thread. Rows and paths are found by book code, through the same resource and store
 * functions the application has.
 */
#include "tests/support/packages/DownloadTest.h"

#include <filesystem>

#include "download/engine/NetWorkServiceOfDownload.h"
#include "download/engine/NetWorkServiceUnitDownloadManager.h"
#include "download/engine/NetworkOfDownload.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/store/DBInit.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUser.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/ResumeData.h"

namespace parlivo::testing {

namespace fs = std::filesystem;
using Resource = Resource_RecordOfKindsDownload;

// Answers a copy made under the lock, so a test can read it while callbacks still arrive.
std::vector<std::string> RecordingDownloadDelegate::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int RecordingDownloadDelegate::progressReports() const {
    std::lock_guard lock(mutex_);
    return progressReports_;
}

std::optional<DownloadProgress> RecordingDownloadDelegate::lastProgress() const {
    std::lock_guard lock(mutex_);
    return lastProgress_;
}

void RecordingDownloadDelegate::add(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

namespace {

// A bad-response error with status 404 gives "404"; one whose status is 0 falls back to its own
// code, so the text does not become "0" for want of a status.
std::string errorText(const std::optional<HttpError>& error) {
    if (!error) {
        return "none";
    }
    // A refusal by status shows the status; any other error its code.
    return std::to_string(error->code == kHttpErrorBadServerResponse && error->statusCode() != 0
                              ? error->statusCode()
                              : error->code);
}

}  // namespace

// The address is dropped, so the recorded line depends on the identity alone.
void RecordingDownloadDelegate::requestTheBookLocationResult_withIdentity(const std::string&,
                                                                          const std::string& identity) {
    add("location " + identity);
}

void RecordingDownloadDelegate::requestTheBookLocationResultFailed_response(
    const std::string& identity, const std::optional<HttpError>& error) {
    add("locationFailed " + identity + " " + errorText(error));
}

// Reports stay out of the list of calls, so a test can compare that list exactly however many
// reports a transfer makes. The count and the latest progress change under one lock; add() takes
// the same mutex, which is not recursive, and so must not be called while it is held here.
void RecordingDownloadDelegate::downloadTheProgressOfTheTask_downProgressObj(
    const std::string&, const DownloadProgress& progress) {
    std::lock_guard lock(mutex_);
    ++progressReports_;
    lastProgress_ = progress;
}

void RecordingDownloadDelegate::cacheSuccessOfTheTask_response(const std::string& identity,
                                                               const std::optional<std::string>&) {
    add("cached " + identity);
}

// The flag is not recorded: the line is the same for true and false.
void RecordingDownloadDelegate::cacheDataIsHasDelete_isDelete(const std::string& identity, bool) {
    add("cleared " + identity);
}

void RecordingDownloadDelegate::deleteTaskOfCache(const std::string& identity) {
    add("deleted " + identity);
}

void RecordingDownloadDelegate::downloadFailedOfTheTask_response(const std::string& identity,
                                                                 const std::optional<HttpError>& error) {
    add("failed " + identity + " " + errorText(error));
}

void RecordingDownloadDelegate::reDownloadWithNoNeedToRequest(const std::string& identity) {
    add("noRequest " + identity);
}

// The delegate is handed over last, when the tables and the network status are in place.
void DownloadHarness::startDownloads() {
    DBInit::dbInit();
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
    manager()->setDelegate(delegate);
}

void DownloadHarness::stopDownloads() {
    // Lets running work finish before its objects go. The answer is not checked, so the resets
    // follow even when the wait does not succeed.
    waitForIdle();
    // The clients go before the server stops, so no transfer waits on a dead server.
    SingleInstance<V3_BooksOfDownloadManager>::reset();
    SingleInstance<NetworkOfDownload>::reset();
    SingleInstance<NetWorkServiceOfDownload>::reset();
    SingleInstance<NetWorkServiceUnitDownloadManager>::reset();
}

std::shared_ptr<V3_BooksOfDownloadManager> DownloadHarness::manager() {
    return V3_BooksOfDownloadManager::shareManagerOfDownloadBook();
}

// The modules' ranges, 1 to 2 and 3 to 4, together match the four content pages.
std::string DownloadHarness::bookZip(const std::string& code) {
    BookPackageBuilder book(code);
    book.covers(1).contentPages(4);
    book.module("MODULE 1", 1, 2).unit("Unit 1", 1, 2);
    book.module("MODULE 2", 3, 4).unit("Unit 2", 3, 4);
    return zipBytes(book);
}

// The builder writes to a path, so the bytes take a detour through a file in the sandbox's
// temporary folder, removed once read. The file is named by the book code, so builds of one code
// must not overlap. A file that cannot be read gives an empty string.
std::string DownloadHarness::zipBytes(const BookPackageBuilder& book) {
    const std::string path = Sandbox::current().tmpPath() + book.bookCode() + "-built.zip";
    book.writeZip(path);
    std::string bytes = fileio::readFile(path).value_or("");
    fs::remove(path);
    return bytes;
}

// For 7A1 the meta address redirects to "/images/7A1-all.zip", where the package is answered. A
// reply passed in is served as it is, so a test can put a refusal or a damaged package there.
std::string DownloadHarness::serveBook(const std::string& code, std::optional<Reply> package) {
    Reply reply = package ? *package : Reply::file(bookZip(code));
    // Copied before the reply is moved into the server, as the body could not be relied on
    // afterwards.
    const std::string bytes = reply.body;
    server_.on("GET", packagePath(code), std::move(reply));
    server_.on("GET", metaPath(code), Reply::redirect(packageUrl(code)));
    return bytes;
}

// The row names the book's folder, but the folder itself is not made here; seedBookFolder() does
// that.
void DownloadHarness::addBookRow(const std::string& bookId, const std::string& code,
                                 const std::string& units) {
    ModelBookStoreShare row;
    row.setBookId(bookId);
    row.setBookCode(code);
    row.setBookName("Book " + bookId);
    row.setBookUnits(units);
    row.setBookCachePath(folderOf(code));
    ASSERT_TRUE(row.insert());
}

// Adds the user's row alone. The shared row of the same book is separate and comes from
// addBookRow().
void DownloadHarness::addShelfRow(std::int32_t userId, const std::string& bookId, const std::string& code,
                                  std::int32_t lastReadPage, double lastReadTime) {
    ModelBookStoreUser row;
    row.setUserId(userId);
    row.setBookId(bookId);
    row.setBookCode(code);
    row.setLastReadPage(lastReadPage);
    row.setLastReadTime(lastReadTime);
    ASSERT_TRUE(row.insert());
}

// The row is inserted before its path and state are updated, since those updates look it up by the
// book. The answer is read back from the store, so it shows what was really kept.
std::shared_ptr<RecordOfModelKindsDownload> DownloadHarness::seedDownload(const std::string& code,
                                                                          std::int64_t state,
                                                                          const std::string& url) {
    const std::string identity = Resource::identityOfBookWithEid(code);
    Util_RecordOfKindsDownload::insertRecordOfDownloadWithResouce_identity(url, identity);
    Util_RecordOfKindsDownload::updateRecordOfBookPath(code);
    Util_RecordOfKindsDownload::updateRecordOfDownloadState_state(identity, state);
    if (state == DownloadTaskStateFailed) {
        Util_RecordOfKindsDownload::insertRecordOfDownloadWithResouce_identity(url, identity);
    }
    return row(code);
}

// With content "abcdefgh" and bytes 3, the partial file holds "abc" and the resume data states 3
// of 8 bytes. substr() stops at the end of the content but the stated count does not, so bytes
// must not exceed the content's size.
void DownloadHarness::seedResumeFile(const std::string& code, const std::string& url,
                                     const std::string& content, std::size_t bytes) {
    const std::string folder = Sandbox::current().tmpPath() + "HttpDownloads";
    fs::create_directories(folder);
    const std::string partial = folder + "/seeded-" + code;
    fileio::writeFileAtomically(partial, std::string_view(content).substr(0, bytes), 0644);
    const Data resumeData = ResumeData{url, partial, static_cast<std::int64_t>(bytes), "\"v1\"",
                                       static_cast<std::int64_t>(content.size())}
                                .encode();
    // Two files result: the resume data at tempOf() names the partial by its path, so both have to
    // stay in place. The partial lies in the folder that partialDownloads() counts.
    Util_RecordOfKindsDownload::writeResumeDataFile(tempOf(code), resumeData);
}

// The folder holds a bare root element as book.xml and no pages: enough for checks that the book
// is there, not for reading it.
void DownloadHarness::seedBookFolder(const std::string& code) {
    fs::create_directories(folderOf(code));
    fileio::writeFileAtomically(folderOf(code) + "/book.xml", "<book/>", 0644);
}

// Leaves the zip without unpacking it or adding a download row; a test that needs the row calls
// seedDownload() as well.
void DownloadHarness::seedZip(const std::string& code) {
    fs::create_directories(Resource::bookCacheLocalLocation());
    fileio::writeFileAtomically(zipOf(code), bookZip(code), 0644);
}

std::shared_ptr<RecordOfModelKindsDownload> DownloadHarness::row(const std::string& code) {
    return Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(
        Resource::identityOfBookWithEid(code));
}

// No value means there is no row, which differs from a row whose state is 0.
std::optional<std::int64_t> DownloadHarness::stateOf(const std::string& code) {
    const auto found = row(code);
    return found ? std::optional(found->downloadState()) : std::nullopt;
}

bool DownloadHarness::exists(const std::string& path) {
    return Resource::pathIsExistInLocal(path);
}

std::string DownloadHarness::tempOf(const std::string& code) {
    return Resource::directoryOfCacheBookWithEid(code);
}

std::string DownloadHarness::zipOf(const std::string& code) {
    return Resource::directoryOfZipDownloadBookWithEid(code);
}

std::string DownloadHarness::folderOf(const std::string& code) {
    return Resource::directoryOfDownloadBookWithEid(code);
}

// Counts the folder's direct entries. The folder may not have been made yet, and iterating a
// missing one would throw, so that case answers 0.
std::size_t DownloadHarness::partialDownloads() {
    const std::string folder = Sandbox::current().tmpPath() + "HttpDownloads";
    std::error_code ignored;
    return fs::exists(folder) ? static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}))
                              : 0;
}

}  // namespace parlivo::testing
