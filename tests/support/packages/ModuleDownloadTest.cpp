/*
 * Builds module packages, serves them from the fixture server and seeds or reads the rows and
 * files that module downloads work with. A served module takes two requests: the address route
 * looks up the code and module name in a shared map and redirects to the package path, which then
 * sends the zip. Module lists are answered from a second shared map, keyed by book code. The
 * seeding helpers put a module straight into a given state without a transfer, and the lookups
 * below them read back what a download left.
 */
#include "tests/support/packages/ModuleDownloadTest.h"

#include <algorithm>
#include <filesystem>

#include "api/EndpointPaths.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "fixtures/CatalogueReplies.h"
#include "foundation/text/NSStringAES.h"
#include "library/BookPackageFiles.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/net/ResumeData.h"
#include "platform/zip/ZipWriter.h"

namespace parlivo::testing {

namespace fs = std::filesystem;
using Resource = Resource_RecordOfKindsDownload;

namespace {

// The fixed seed gives the same bytes on every call, so packages built at different times can be
// compared. The seed runs on from one module to the next, which gives each module different sound
// data.
BookPackageBuilder builtBook() {
    BookPackageBuilder book(ModuleDownloadHarness::kCode);
    book.covers(1).contentPages(3);
    book.module("MODULE 1", 1, 1).unit("Unit 1", 1, 1);
    book.module("MODULE 2", 2, 2);
    book.module("WORD", 3, 3);
    // Each module some 16 KB that do not compress, so a transfer can be cut in the middle.
    std::uint32_t seed = 7;
    for (const auto& name : ModuleDownloadHarness::kModules) {
        Data sound(16 * 1024);
        for (auto& byte : sound) {
            seed = seed * 1664525U + 1013904223U;
            // The top byte is taken because the low bits of such a generator, which wraps at 32
            // bits, repeat after short periods and would compress.
            byte = static_cast<std::uint8_t>(seed >> 24);
        }
        book.unitFile(name, "data/" + name + "/sound.mp3", sound);
    }
    return book;
}

}  // namespace

void ModuleDownloadHarness::startModuleDownloads() {
    startDownloads();
    modules()->setDelegate(delegate);
}

// The order matters: transfers come to rest first, then the shared manager is dropped, and only
// then is the harness below it taken down.
void ModuleDownloadHarness::stopModuleDownloads() {
    waitForIdle();
    SingleInstance<DownloadManager>::reset();
    stopDownloads();
}

std::shared_ptr<DownloadManager> ModuleDownloadHarness::modules() {
    return DownloadManager::shareManagerOfDownloadBook();
}

void ModuleDownloadHarness::installBook() {
    seedBookFolder(kCode);
    addBookRow(kBookId, kCode, "MODULE 1 - Unit 1,MODULE 2,WORD");
}

// Writes the whole book to a staging folder but zips only the folder of this module. The staging
// and zip paths are fixed, so the staging folder is cleared before use and both are removed at the
// end.
std::string ModuleDownloadHarness::moduleZip(const std::string& moduleName) {
    const std::string staging = Sandbox::current().tmpPath() + "module-staging";
    fs::remove_all(staging);
    builtBook().writeTo(staging);
    const std::string folderName = NSStringAES::MD5String16(moduleName);
    const fs::path folder = fs::path(staging) / folderName;
    // Covers a module for which the builder wrote no folder: the package then holds an empty one
    // instead of failing.
    fs::create_directories(folder);
    if (moduleName == kRecordedModule) {
        fs::create_directories(folder / "yypc");
        fileio::writeFileAtomically((folder / "yypc" / "best-1.mp3").string(), "take one", 0644);
        fileio::writeFileAtomically((folder / "yypc" / "best-2.mp3").string(), "take two", 0644);
    }
    const std::string zipPath = Sandbox::current().tmpPath() + "module.zip";
    ZipWriter writer;
    ZipResult result = writer.open(zipPath);
    if (result.ok()) {
        // The prefix keeps the hashed folder name in the entries, so unpacking inside the book's
        // folder puts the files in the module's own folder.
        result = writer.addFolder(folder.string(), folderName + "/");
    }
    if (result.ok()) {
        result = writer.close();
    }
    // A failed step skips the later ones and is reported here without ending the test. The caller
    // then gets whatever can be read from the zip path, or an empty string.
    EXPECT_TRUE(result.ok()) << result.description();
    std::string bytes = fileio::readFile(zipPath).value_or("");
    fs::remove(zipPath);
    fs::remove_all(staging);
    return bytes;
}

// The module name goes in as a hash, so names with spaces such as "MODULE 1 - Unit 1" need no
// escaping in the address.
std::string ModuleDownloadHarness::modulePackagePath(const std::string& code, const std::string& moduleName) {
    return "/modules/" + code + "-" + NSStringAES::MD5String16(moduleName) + ".zip";
}

std::string ModuleDownloadHarness::serveModule(const std::string& code, const std::string& moduleName,
                                               std::optional<Reply> package) {
    Reply reply = package ? *package : Reply::file(moduleZip(moduleName));
    // The body is copied before the reply is moved into the server, so the test can compare the
    // device's files with what was served.
    const std::string bytes = reply.body;
    server_.on("GET", modulePackagePath(code, moduleName), std::move(reply));
    serveModuleAddress(code, moduleName, Reply::redirect(server_.url(modulePackagePath(code, moduleName))));
    return bytes;
}

void ModuleDownloadHarness::serveModuleAddress(const std::string& code, const std::string& moduleName,
                                               Reply reply) {
    serveModuleAddress(code, moduleName,
                       [reply = std::move(reply)](const ReceivedRequest&) { return reply; });
}

// The newline keeps code and name apart in the key. Serving the same module again replaces its
// earlier answer, so a test can change the reply between two requests.
void ModuleDownloadHarness::serveModuleAddress(const std::string& code, const std::string& moduleName,
                                               FixtureServer::Responder responder) {
    (*addressReplies_)[code + "\n" + moduleName] = std::move(responder);
    routeModuleData(code);
}

// The handler holds the map by shared pointer, not the harness itself. It sees answers added after
// it was registered and stays valid even if the harness goes first. A name without an answer gets
// 404.
void ModuleDownloadHarness::routeModuleData(const std::string& code) {
    server_.on("GET", moduleDataPath(code),
               [replies = addressReplies_, code](const ReceivedRequest& request) {
                   const auto found = replies->find(code + "\n" + request.queryValue("name").value_or(""));
                   return found == replies->end() ? Reply::withStatus(404) : found->second(request);
               });
}

void ModuleDownloadHarness::serveModuleList(const std::vector<std::string>& names, const std::string& code) {
    (*moduleLists_)[code] = Reply::json(moduleListData(names));
    server_.on("GET", contentPath(endpoint::kModuleVersions),
               [lists = moduleLists_](const ReceivedRequest& request) {
                   auto found = lists->find(request.queryValue("ids").value_or(""));
                   // A book without a list of its own falls back to the one stored under the empty
                   // code. With lists for "9C3" and "" stored, a request for "9C4" gets the
                   // second; without the "" list it gets 404.
                   if (found == lists->end()) {
                       found = lists->find("");
                   }
                   return found == lists->end() ? Reply::withStatus(404) : found->second;
               });
}

void ModuleDownloadHarness::seedManagerShelf(std::int32_t userId) {
    std::string units;
    for (const auto& name : kShelfModules) {
        units += (units.empty() ? "" : ",") + name;
    }
    // Shelf order is by the last reading, most recent first.
    seedBookFolder(kShelfCode);
    addBookRow(kShelfBookId, kShelfCode, units);
    // The last argument falls from 400 to 100 over the four books, which fixes their order on the
    // screen.
    addShelfRow(userId, kShelfBookId, kShelfCode, 0, 400);
    seedBookFolder(kPresentCode);
    addBookRow(kPresentBookId, kPresentCode, "MODULE 1,MODULE 2");
    addShelfRow(userId, kPresentBookId, kPresentCode, 0, 300);
    for (const auto& name : kPresentModules) {
        seedModulePresent(name, kPresentBookId);
    }
    seedBookFolder(kDownloadingCode);
    addBookRow("id-" + kDownloadingCode, kDownloadingCode, "MODULE 1");
    addShelfRow(userId, "id-" + kDownloadingCode, kDownloadingCode, 0, 200);
    seedDownload(kDownloadingCode, DownloadTaskStateDuring);
    // No seedBookFolder call comes before this row: the missing folder is the state this book
    // stands for.
    addBookRow("id-" + kFolderlessCode, kFolderlessCode, "MODULE 1");
    addShelfRow(userId, "id-" + kFolderlessCode, kFolderlessCode, 0, 100);
    serveModuleList(kShelfModules, kShelfCode);
    serveModuleList(kPresentModules, kPresentCode);
}

// The seed restarts on each call, so all shelf modules carry the same sound bytes and their
// packages differ only in the folder name.
std::string ModuleDownloadHarness::shelfModuleZip(const std::string& moduleName) {
    const std::string folderName = NSStringAES::MD5String16(moduleName);
    const fs::path staging = fs::path(Sandbox::current().tmpPath()) / "shelf-module-staging";
    fs::remove_all(staging);
    fs::create_directories(staging / folderName);
    std::string noise(16 * 1024, '\0');
    std::uint32_t seed = 11;
    for (auto& byte : noise) {
        seed = seed * 1664525U + 1013904223U;
        byte = static_cast<char>(seed >> 24);
    }
    fileio::writeFileAtomically((staging / folderName / "sound.mp3").string(), noise, 0644);
    const std::string zipPath = Sandbox::current().tmpPath() + "shelf-module.zip";
    ZipWriter writer;
    ZipResult result = writer.open(zipPath);
    if (result.ok()) {
        result = writer.addFolder((staging / folderName).string(), folderName + "/");
    }
    if (result.ok()) {
        result = writer.close();
    }
    EXPECT_TRUE(result.ok()) << result.description();
    std::string bytes = fileio::readFile(zipPath).value_or("");
    fs::remove(zipPath);
    fs::remove_all(staging);
    return bytes;
}

std::string ModuleDownloadHarness::serveShelfModule(const std::string& moduleName, const ReplyGate* gate) {
    Reply package = Reply::file(shelfModuleZip(moduleName));
    // The package is larger than 16 KB, so holding it after 4096 bytes leaves the transfer well
    // short of its end.
    if (gate) {
        package = gate->holdBodyAfter(std::move(package), 4096);
    }
    return serveModule(kShelfCode, moduleName, std::move(package));
}

void ModuleDownloadHarness::seedUserRow(const std::string& moduleName, std::int64_t state,
                                        const std::string& code, const std::string& bookId) {
    // The book id comes before the code here, the reverse of this helper's own parameters. Both
    // are strings, so a swap would still compile.
    V3_DBAbountUnitsDownloadDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(
        bookId, code, moduleName, state);
}

void ModuleDownloadHarness::seedModulePresent(const std::string& moduleName, const std::string& bookId) {
    ModelBookRecordOfDownloadUnit row;
    row.setBookId(bookId);
    row.setModuleName(moduleName);
    // A failed assertion leaves only this helper; the calling test runs on unless it checks for
    // the failure itself.
    ASSERT_TRUE(row.insert());
}

// The row is inserted first because the two updates that follow find it by its identity or by code
// and module name.
void ModuleDownloadHarness::seedModuleDownload(const std::string& moduleName, std::int64_t state,
                                               const std::string& code,
                                               const std::optional<std::string>& url) {
    const std::string identity = identityOf(moduleName, code);
    Util_RecordOfKindsDownload::insertRecordOfDownloadWithResouce_identity(
        url.value_or(server_.url("/modules/unserved-" + code + ".zip")), identity);
    Util_RecordOfKindsDownload::updateRecordOfModulePath_moduleName(code, moduleName);
    Util_RecordOfKindsDownload::updateRecordOfDownloadState_state(identity, state);
}

// `bytes` must not exceed the size of `content`: the partial file would end with the content,
// while the resume data would still record the larger count. With 4096 of 16500 bytes, the file
// holds 4096 and the resume data records both numbers.
void ModuleDownloadHarness::seedModuleResume(const std::string& moduleName, const std::string& content,
                                             std::size_t bytes, const std::string& code) {
    const std::string folder = Sandbox::current().tmpPath() + "HttpDownloads";
    fs::create_directories(folder);
    const std::string partial = folder + "/seeded-" + code + "-" + moduleName;
    fileio::writeFileAtomically(partial, std::string_view(content).substr(0, bytes), 0644);
    const Data resumeData =
        ResumeData{server_.url(modulePackagePath(code, moduleName)), partial,
                   static_cast<std::int64_t>(bytes), "\"v1\"", static_cast<std::int64_t>(content.size())}
            .encode();
    Util_RecordOfKindsDownload::writeResumeDataFile(moduleTempOf(moduleName, code), resumeData);
}

std::string ModuleDownloadHarness::identityOf(const std::string& moduleName, const std::string& code) {
    return Resource::identityOfUnitWithBookEid_module(code, moduleName);
}

std::shared_ptr<RecordOfModelKindsDownload> ModuleDownloadHarness::moduleRow(const std::string& moduleName,
                                                                             const std::string& code) {
    return Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(identityOf(moduleName, code));
}

// An empty result means there is no row at all, which differs from a row in any state, zero
// included.
std::optional<std::int64_t> ModuleDownloadHarness::moduleState(const std::string& moduleName,
                                                               const std::string& code) {
    const auto found = moduleRow(moduleName, code);
    return found ? std::optional(found->downloadState()) : std::nullopt;
}

std::optional<std::int64_t> ModuleDownloadHarness::userState(const std::string& moduleName,
                                                             const std::string& code) {
    const auto found = V3_DBAbountUnitsDownloadDao::bookUnitOfUserRecordWithEid_unitName(code, moduleName);
    return found ? std::optional(static_cast<std::int64_t>(found->downloadState())) : std::nullopt;
}

std::string ModuleDownloadHarness::moduleTempOf(const std::string& moduleName, const std::string& code) {
    return Resource::directoryOfCacheBookModuleCacheWithBookId_eid_module("", code, moduleName);
}

std::string ModuleDownloadHarness::moduleZipOf(const std::string& moduleName, const std::string& code) {
    return Resource::directoryOfZipDownloadBookModuleWithBookId_eid_module("", code, moduleName);
}

// Answers an empty string when no folder path can be had, so check for that before building a file
// path from it.
std::string ModuleDownloadHarness::moduleFolderOf(const std::string& moduleName, const std::string& code) {
    return BookPackageFiles::unitFolderPath(code, moduleName).value_or("");
}

std::vector<std::string> ModuleDownloadHarness::bookFiles(const std::string& code) {
    std::vector<std::string> files;
    const std::string root = folderOf(code);
    // With the error code, a missing book folder gives an empty list instead of an exception.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), root).string());
        }
    }
    // Directory iteration has no fixed order, so the list is sorted to compare equal between runs.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace parlivo::testing
