/*
 * Plays the server side of module downloads and reads back what they leave in the database and on
 * disk. A test puts a book in place, then declares a module with serveModule, which zips it,
 * routes the package and routes an address that redirects to it. The modules of one book share one
 * address path and are told apart by the "name" in the query, looked up in addressReplies_. The
 * state and path helpers then look up a module by book code and module name.
 */
#include "tests/support/ModuleDownloadTest.h"

#include <algorithm>
#include <filesystem>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "foundation/text/NSStringAES.h"
#include "library/BookPackageFiles.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/zip/ZipWriter.h"

namespace parlivo::testing {

namespace fs = std::filesystem;
using Resource = Resource_RecordOfKindsDownload;

namespace {

BookPackageBuilder builtBook() {
    BookPackageBuilder book(ModuleDownloadTest::kCode);
    book.covers(1).contentPages(3);
    book.module("MODULE 1", 1, 1).unit("Unit 1", 1, 1);
    book.module("MODULE 2", 2, 2);
    book.module("WORD", 3, 3);
    // Each module some 16 KB that do not compress, so a transfer can be cut in the middle.
    std::uint32_t seed = 7;
    // The seed starts at a fixed value and runs on from one module to the next, so the bytes are
    // the same in every run while the sounds differ. Each byte is the seed's top eight bits, as
    // the low bits of such a generator repeat soon: from 7 the seed becomes 1025555898, whose top
    // byte is 61.
    for (const auto& name : ModuleDownloadTest::kModules) {
        Data sound(16 * 1024);
        for (auto& byte : sound) {
            seed = seed * 1664525U + 1013904223U;
            byte = static_cast<std::uint8_t>(seed >> 24);
        }
        book.unitFile(name, "data/" + name + "/sound.mp3", sound);
    }
    return book;
}

}  // namespace

void ModuleDownloadTest::SetUp() {
    DownloadTest::SetUp();
    modules()->setDelegate(delegate);
}

// Running work is waited for before the shared manager is dropped, and the manager goes before the
// base class takes down its own set-up.
void ModuleDownloadTest::TearDown() {
    waitForIdle();
    SingleInstance<DownloadManager>::reset();
    DownloadTest::TearDown();
}

std::shared_ptr<DownloadManager> ModuleDownloadTest::modules() {
    return DownloadManager::shareManagerOfDownloadBook();
}

void ModuleDownloadTest::installBook() {
    seedBookFolder(kCode);
    addBookRow(kBookId, kCode, "MODULE 1 - Unit 1,MODULE 2,WORD");
}

// Writes the whole book to a staging folder but zips just the module's folder, under its hashed
// name, and answers the zip's bytes. The staging and zip paths are fixed, so both are removed
// before returning.
std::string ModuleDownloadTest::moduleZip(const std::string& moduleName) {
    const std::string staging = Sandbox::current().tmpPath() + "module-staging";
    fs::remove_all(staging);
    builtBook().writeTo(staging);
    const std::string folderName = NSStringAES::MD5String16(moduleName);
    const fs::path folder = fs::path(staging) / folderName;
    // Makes the folder for a name the built book does not have, so that there is one to add.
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
        result = writer.addFolder(folder.string(), folderName + "/");
    }
    if (result.ok()) {
        result = writer.close();
    }
    // Each step runs only after the one before succeeded, so this shows the first failure. The
    // check does not stop the function: with no zip to read it answers an empty string.
    EXPECT_TRUE(result.ok()) << result.description();
    std::string bytes = fileio::readFile(zipPath).value_or("");
    fs::remove(zipPath);
    fs::remove_all(staging);
    return bytes;
}

std::string ModuleDownloadTest::modulePackagePath(const std::string& code, const std::string& moduleName) {
    return "/modules/" + code + "-" + NSStringAES::MD5String16(moduleName) + ".zip";
}

// A client asking for the module's address gets a 302 to the package path, and the second request
// fetches the bytes. A given `package` replaces the built zip, for instance one that is cut off or
// held.
std::string ModuleDownloadTest::serveModule(const std::string& code, const std::string& moduleName,
                                            std::optional<Reply> package) {
    Reply reply = package ? *package : Reply::file(moduleZip(moduleName));
    // Copied before the reply is moved into the route; the test compares against these bytes.
    const std::string bytes = reply.body;
    server.on("GET", modulePackagePath(code, moduleName), std::move(reply));
    serveModuleAddress(code, moduleName, Reply::redirect(server.url(modulePackagePath(code, moduleName))));
    return bytes;
}

void ModuleDownloadTest::serveModuleAddress(const std::string& code, const std::string& moduleName,
                                            Reply reply) {
    (*addressReplies_)[code + "\n" + moduleName] = std::move(reply);
    // Routing again for each module of the same book is harmless, as the new responder reads the
    // same map.
    routeModuleData(code);
}

void ModuleDownloadTest::routeModuleData(const std::string& code) {
    // The responder shares the map instead of copying it, so a reply put in later is found too.
    // The key joins code and name with a line break, and the name is compared decoded: "MODULE 1"
    // matches however its space was sent. A name not declared gets 404.
    server.on("GET", moduleDataPath(code), [replies = addressReplies_, code](const ReceivedRequest& request) {
        const auto found = replies->find(code + "\n" + request.queryValue("name").value_or(""));
        return found == replies->end() ? Reply::withStatus(404) : found->second;
    });
}

// Gives every name version 1: for "WORD" alone the body is [{"versions": {"WORD": 1}}].
void ModuleDownloadTest::serveModuleList(const std::vector<std::string>& names) {
    Value versions = Value::object();
    for (const auto& name : names) {
        versions[name] = 1;
    }
    server.on("GET", "/api/v1/books/module_version",
              Reply::json(Value::array({Value{{"versions", versions}}})));
}

std::string ModuleDownloadTest::identityOf(const std::string& moduleName, const std::string& code) {
    return Resource::identityOfUnitWithBookEid_module(code, moduleName);
}

std::shared_ptr<RecordOfModelKindsDownload> ModuleDownloadTest::moduleRow(const std::string& moduleName,
                                                                          const std::string& code) {
    return Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(identityOf(moduleName, code));
}

// No value means there is no row, which a test can tell from a row in any state.
std::optional<std::int64_t> ModuleDownloadTest::moduleState(const std::string& moduleName,
                                                            const std::string& code) {
    const auto found = moduleRow(moduleName, code);
    return found ? std::optional(found->downloadState()) : std::nullopt;
}

std::optional<std::int64_t> ModuleDownloadTest::userState(const std::string& moduleName,
                                                          const std::string& code) {
    const auto found = V3_DBAbountUnitsDownloadDao::bookUnitOfUserRecordWithEid_unitName(code, moduleName);
    return found ? std::optional(static_cast<std::int64_t>(found->downloadState())) : std::nullopt;
}

std::string ModuleDownloadTest::moduleTempOf(const std::string& moduleName, const std::string& code) {
    return Resource::directoryOfCacheBookModuleCacheWithBookId_eid_module("", code, moduleName);
}

std::string ModuleDownloadTest::moduleZipOf(const std::string& moduleName, const std::string& code) {
    return Resource::directoryOfZipDownloadBookModuleWithBookId_eid_module("", code, moduleName);
}

std::string ModuleDownloadTest::moduleFolderOf(const std::string& moduleName, const std::string& code) {
    return BookPackageFiles::unitFolderPath(code, moduleName).value_or("");
}

std::vector<std::string> ModuleDownloadTest::bookFiles(const std::string& code) {
    std::vector<std::string> files;
    const std::string root = folderOf(code);
    std::error_code ignored;
    // With the error code a missing folder gives an empty list instead of throwing. Folders
    // themselves are left out, so an empty one does not show.
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), root).string());
        }
    }
    // The iterator's order is unspecified; sorting lets a test compare with a fixed list.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace parlivo::testing
