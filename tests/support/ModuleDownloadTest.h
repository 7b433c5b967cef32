#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/engine/DownloadManager.h"
#include "tests/support/DownloadTest.h"

namespace parlivo::testing {

// The module download manager on the download harness. The book "7A1" has three modules
// (the last with best recordings in "yypc"); a module package holds its own folder of the
// built book, as the content server delivers it. The module address comes from the content
// server's "module_data" redirect, chosen by the request's "name".
//
//     installBook();                        // the book's folder without its modules
//     serveModule("7A1", "MODULE 1");
//     modules()->requestBookUnitGetMetaDataWithBid_bookEid_moduleName("id-7A1", "7A1", "MODULE 1");
//     ASSERT_TRUE(waitForIdle());
class ModuleDownloadTest : public DownloadTest {
  public:
    static inline const std::string kCode = "7A1";
    static inline const std::string kBookId = "id-7A1";
    static inline const std::vector<std::string> kModules = {"MODULE 1 - Unit 1", "MODULE 2", "WORD"};
    static inline const std::string kRecordedModule = "WORD";

  protected:
    void SetUp() override;
    void TearDown() override;

    static std::shared_ptr<DownloadManager> modules();

    // The book's folder on the device (its covers only) and its device book row.
    static void installBook();
    // The package of one module of the book: its folder, "yypc" takes for the recorded module.
    static std::string moduleZip(const std::string& moduleName);
    static std::string moduleDataPath(const std::string& code) {
        return "/api/v1/books/" + code + "/module_data";
    }
    static std::string modulePackagePath(const std::string& code, const std::string& moduleName);
    // Serves the module's package (its zip unless given) and the "module_data" redirect to it.
    std::string serveModule(const std::string& code, const std::string& moduleName,
                            std::optional<Reply> package = std::nullopt);
    // "module_data" for that module answers this instead of a redirect.
    void serveModuleAddress(const std::string& code, const std::string& moduleName, Reply reply);
    // The "module_version" reply: one book whose "versions" hold these names.
    void serveModuleList(const std::vector<std::string>& names);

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

    std::shared_ptr<std::map<std::string, Reply>> addressReplies_ =
        std::make_shared<std::map<std::string, Reply>>();
};

}  // namespace parlivo::testing
