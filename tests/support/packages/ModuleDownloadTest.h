#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/engine/DownloadManager.h"
#include "tests/support/packages/DownloadTest.h"

namespace parlivo::testing {

// The module download manager on the download harness, for any fixture that has a fixture
// server (ModuleDownloadTest below, or a ScreenTest that mixes it in). The book "7A1" has three
// modules (the last with best recordings in "yypc"); a module package holds its own folder of
// the built book, as the content server delivers it. The module address comes from the content
// server's "module_data" redirect, chosen by the request's "name".
//
//     installBook();                        // the book's folder without its modules
//     serveModule("7A1", "MODULE 1");
//     modules()->requestBookUnitGetMetaDataWithBid_bookEid_moduleName("id-7A1", "7A1", "MODULE 1");
//     ASSERT_TRUE(waitForIdle());
//
// The download manager screen's shelf (seedManagerShelf) adds four books of the login user:
// "9C3" of five modules, none on the device, most recently read; "9C4" whose two modules are
// all on the device; "9C5" whose whole download is still running; "9C6" without its folder.
class ModuleDownloadHarness : public DownloadHarness {
  public:
    static inline const std::string kCode = "7A1";
    static inline const std::string kBookId = "id-7A1";
    static inline const std::vector<std::string> kModules = {"MODULE 1 - Unit 1", "MODULE 2", "WORD"};
    static inline const std::string kRecordedModule = "WORD";

    static inline const std::string kShelfCode = "9C3";
    static inline const std::string kShelfBookId = "id-9C3";
    static inline const std::vector<std::string> kShelfModules = {"MODULE 1", "MODULE 2", "MODULE 3",
                                                                  "MODULE 4", "MODULE 5"};
    static inline const std::string kPresentCode = "9C4";
    static inline const std::string kPresentBookId = "id-9C4";
    static inline const std::vector<std::string> kPresentModules = {"MODULE 1", "MODULE 2"};
    static inline const std::string kDownloadingCode = "9C5";
    static inline const std::string kFolderlessCode = "9C6";

    explicit ModuleDownloadHarness(FixtureServer& server) : DownloadHarness(server) {}

    // After the sandbox is set up: the download harness, with the module manager reporting to
    // the recording delegate too.
    void startModuleDownloads();
    // Before the server stops.
    void stopModuleDownloads();

    static std::shared_ptr<DownloadManager> modules();

    // The book's folder on the device (its covers only) and its device book row.
    static void installBook();
    // The package of one module of the book: its folder, "yypc" takes for the recorded module.
    static std::string moduleZip(const std::string& moduleName);
    static std::string moduleDataPath(const std::string& code) {
        return bookResourcePath(code, endpoint::kModuleDataResource);
    }
    static std::string modulePackagePath(const std::string& code, const std::string& moduleName);
    // Serves the module's package (its zip unless given) and the "module_data" redirect to it.
    std::string serveModule(const std::string& code, const std::string& moduleName,
                            std::optional<Reply> package = std::nullopt);
    // "module_data" for that module answers this instead of a redirect.
    void serveModuleAddress(const std::string& code, const std::string& moduleName, Reply reply);
    // ... or through this responder (ReplyGate::hold keeps the address back).
    void serveModuleAddress(const std::string& code, const std::string& moduleName,
                            FixtureServer::Responder responder);
    // The "module_version" reply: one book whose "versions" hold these names; for the book of
    // that code only when one is given.
    void serveModuleList(const std::vector<std::string>& names, const std::string& code = "");

    // The manager screen's shelf of the login user `userId` (see above), with the module lists
    // of "9C3" and "9C4" served.
    void seedManagerShelf(std::int32_t userId);
    // A small package of one module of the shelf book (a folder with 16 KB that do not compress).
    static std::string shelfModuleZip(const std::string& moduleName);
    // Serves a shelf book module and its address; with a gate the transfer stops after 4 KB
    // until the gate opens.
    std::string serveShelfModule(const std::string& moduleName, const ReplyGate* gate = nullptr);
    // The login user's module row in that state.
    static void seedUserRow(const std::string& moduleName, std::int64_t state,
                            const std::string& code = kShelfCode, const std::string& bookId = kShelfBookId);
    // The row that marks the module present on the device.
    static void seedModulePresent(const std::string& moduleName, const std::string& bookId = kShelfBookId);
    // The module's download row in that state, with its paths as an arrived address writes them;
    // its address is not served unless one is given.
    void seedModuleDownload(const std::string& moduleName, std::int64_t state,
                            const std::string& code = kShelfCode,
                            const std::optional<std::string>& url = std::nullopt);
    // Resume data of the module's package after its first `bytes` bytes of `content`, in the
    // module's resume-data file, as a pause (or a launch after a kill) keeps them.
    void seedModuleResume(const std::string& moduleName, const std::string& content, std::size_t bytes,
                          const std::string& code = kCode);

    static std::string identityOf(const std::string& moduleName, const std::string& code = kCode);
    static std::shared_ptr<RecordOfModelKindsDownload> moduleRow(const std::string& moduleName,
                                                                 const std::string& code = kCode);
    static std::optional<std::int64_t> moduleState(const std::string& moduleName,
                                                   const std::string& code = kCode);
    // The login user's module row state.
    static std::optional<std::int64_t> userState(const std::string& moduleName,
                                                 const std::string& code = kCode);
    static std::string moduleTempOf(const std::string& moduleName, const std::string& code = kCode);
    static std::string moduleZipOf(const std::string& moduleName, const std::string& code = kCode);
    // The module's folder inside the book's folder.
    static std::string moduleFolderOf(const std::string& moduleName, const std::string& code = kCode);
    // Every file below the book's folder, relative to it, sorted.
    static std::vector<std::string> bookFiles(const std::string& code = kCode);

  private:
    void routeModuleData(const std::string& code);

    std::shared_ptr<std::map<std::string, FixtureServer::Responder>> addressReplies_ =
        std::make_shared<std::map<std::string, FixtureServer::Responder>>();
    std::shared_ptr<std::map<std::string, Reply>> moduleLists_ =
        std::make_shared<std::map<std::string, Reply>>();
};

class ModuleDownloadTest : public ApiTest, public ModuleDownloadHarness {
  protected:
    ModuleDownloadTest() : ModuleDownloadHarness(server) {}
    void SetUp() override {
        ApiTest::SetUp();
        startModuleDownloads();
    }
    void TearDown() override {
        stopModuleDownloads();
        ApiTest::TearDown();
    }
};

}  // namespace parlivo::testing
