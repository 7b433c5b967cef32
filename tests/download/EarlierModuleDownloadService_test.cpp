/*
 * Runs the unit download service through its shared instance against canned server replies, and
 * checks the delegate calls, the stored rows, the files on disk and the requests sent. In a
 * typical test a module is put in the user's list, its package is served, the download is started,
 * and the test then waits for the service to go idle or for a transfer to stall at a known byte.
 * The service reports to a recording delegate, which reads the module's rows at the moment of each
 * call, so the order of row changes can be checked afterwards. Replies have to be registered
 * before the start that uses them. A held transfer has to be released at the end of its test.
 */
#include <mutex>
#include <tuple>

#include "download/engine/NetWorkServiceUnitDownloadManager.h"
#include "download/store/DaoOfDownloadUnitsWithoutDB_2.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/ModelBookStoreDownloadRecord.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "tests/support/packages/ModuleDownloadTest.h"

namespace parlivo::testing {
namespace {

using Calls = std::vector<std::string>;
using EarlierDao = DaoOfDownloadUnitsWithoutDB_2;

// The space in this name is deliberate input: the same text must come back from the request's
// query, the row lookups and the file paths.
const std::string kModule = "MODULE 2";
const std::string kOther = "WORD";

// No value means the module has no download row, which the tests tell apart from every state. The
// cast gives both state helpers one integer type to compare and print.
std::optional<std::int64_t> downloadState(const std::string& moduleName) {
    const auto row = EarlierDao::bookUnitOfDownloadRecord_eid_unitName(
        ModuleDownloadHarness::kBookId, ModuleDownloadHarness::kCode, moduleName);
    return row ? std::optional(static_cast<std::int64_t>(row->downloadState())) : std::nullopt;
}

// Reads the user's list row, which is separate from the download row. A module can have this one
// alone, as after queue() without a start.
std::optional<std::int64_t> userRowState(const std::string& moduleName) {
    const auto row = EarlierDao::bookUnitOfUserRecord_eid_unitName(ModuleDownloadHarness::kBookId,
                                                                   ModuleDownloadHarness::kCode, moduleName);
    return row ? std::optional(static_cast<std::int64_t>(row->downloadState())) : std::nullopt;
}

// What the service told its delegate, as short lines with the module's two row states at the
// time ("location MODULE 2 4/4", "cached MODULE 2 -/-"); progress reports apart.
class RecordingUnitDelegate : public BookUnitDownloadDelegate {
  public:
    // Returns a copy made under the lock, so a test can go through the calls while further
    // callbacks append to the original.
    Calls calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::optional<DownloadProgress> lastProgress() const {
        std::lock_guard lock(mutex_);
        return lastProgress_;
    }
    // The download row's state at the last progress report.
    std::optional<std::int64_t> stateAtLastProgress() const {
        std::lock_guard lock(mutex_);
        return stateAtLastProgress_;
    }

    void bookUnitUrlLocation_bookId_bookEid_unit(const std::string&, const std::string&, const std::string&,
                                                 const std::string& unit) override {
        add("location", unit, std::nullopt);
    }
    void bookUnitGetUrlLocationFailed_bookEid_unit_response(const std::string&, const std::string&,
                                                            const std::string& unit,
                                                            const std::optional<HttpError>& error) override {
        add("locationFailed", unit, error);
    }
    void bookUnitProgressOfBook_bookEid_unit_downProgressObj(const std::string&, const std::string&,
                                                             const std::string& unit,
                                                             const DownloadProgress& progress) override {
        // The row is read before the lock is taken, so the mutex is never held during a store
        // lookup. The lock then covers both assignments, which keeps the progress and its state
        // from the same report.
        const auto state = downloadState(unit);
        std::lock_guard lock(mutex_);
        lastProgress_ = progress;
        stateAtLastProgress_ = state;
    }
    void bookUnitDownloadFailedOfBook_bookEid_unit_response(const std::string&, const std::string&,
                                                            const std::string& unit,
                                                            const std::optional<HttpError>& error) override {
        add("failed", unit, error);
    }
    void bookUnitCacheSuccessOfBook_bookEid_unit_response(const std::string&, const std::string&,
                                                          const std::string& unit,
                                                          const std::string&) override {
        add("cached", unit, std::nullopt);
    }

  private:
    static std::string text(const std::optional<std::int64_t>& state) {
        return state ? std::to_string(*state) : "-";
    }
    // Writes one line per callback. Failures end in the error code, or "none" when the service
    // passed no error, as in "locationFailed ../x none"; other calls end in the download row's
    // state and the user row's state, with "-" for a missing row. The rows are read here, inside
    // the callback, because they may have changed by the time the test looks.
    void add(const std::string& call, const std::string& unit, const std::optional<HttpError>& error) {
        std::string line = call + " " + unit;
        if (call == "locationFailed" || call == "failed") {
            line += " " + (error ? std::to_string(error->code) : std::string("none"));
        } else {
            line += " " + text(downloadState(unit)) + "/" + text(userRowState(unit));
        }
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(line));
    }

    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    Calls calls_;
    std::optional<DownloadProgress> lastProgress_;
    std::optional<std::int64_t> stateAtLastProgress_;
};

class EarlierModuleDownloadServiceTest : public ModuleDownloadTest {
  protected:
    // The base set-up and the installed book come first. The service instance is shared between
    // tests while the recorder is new in each one, so the delegate has to be set again every time.
    void SetUp() override {
        ModuleDownloadTest::SetUp();
        installBook();
        service()->setDelegateOfBookUnit(units);
    }
    static std::shared_ptr<NetWorkServiceUnitDownloadManager> service() {
        return NetWorkServiceUnitDownloadManager::sharedNetworkServiceOfUnitDownload();
    }
    // The module in the login user's list, as the manager screen puts it there.
    static void queue(const std::string& moduleName) {
        EarlierDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(kBookId, kCode, moduleName,
                                                                               DownloadTaskStateWaiting);
    }
    // The book and code can be replaced so that a test can pass values the service must refuse.
    static void start(const std::string& moduleName, const std::string& bookId = kBookId,
                      const std::string& code = kCode) {
        service()->requestBookUnitGetMetaDataWithBid_eid_moduleName(bookId, code, moduleName);
    }
    // Takes the address from the module's download row, or passes an empty one if there is no row.
    // Both variants get the same arguments and report through the same counters, so a test can
    // compare them directly.
    static void pause(const std::string& moduleName, DoneCounts& answer, bool withZip = false) {
        const auto row = EarlierDao::bookUnitOfDownloadRecord_eid_unitName(kBookId, kCode, moduleName);
        const std::string url = row ? row->downloadStr() : "";
        if (withZip) {
            service()->pauseTheDownloadTaskWithZip_book_eid_moduleName_withSuccessPause_isFailPause(
                url, kBookId, kCode, moduleName, answer.success(), answer.failure());
        } else {
            service()->pauseTheDownloadTask_book_eid_moduleName_withSuccessPause_isFailPause(
                url, kBookId, kCode, moduleName, answer.success(), answer.failure());
        }
    }
    static void resume(const std::string& moduleName, DoneCounts& answer) {
        service()->resumeDownloadTaskWithTheBook_eid_moduleName_withSuccessResume_isFailResume(
            kBookId, kCode, moduleName, answer.success(), answer.failure());
    }
    // Overwrites the byte counts in the row, which lets a test choose the percentage a pause will
    // see without serving a package of matching size.
    static void setBytes(const std::string& moduleName, std::int64_t current, std::int64_t total) {
        EarlierDao::updateRecordOfBookUnitState_unit_progress(kCode, moduleName,
                                                              DownloadProgress{current, total});
    }
    // The module's transfer has received that many bytes (held by a gate).
    bool transferReached(const std::string& moduleName, std::int64_t bytes) {
        // Progress is recorded without regard to the module, so the row state is what ties this
        // wait to the named one. The byte count is compared exactly, which works because the gate
        // stops the body at that number.
        return eventually([&] {
            const auto progress = units->lastProgress();
            return downloadState(moduleName) == DownloadTaskStateDuring && progress &&
                   progress->completedUnitCount == bytes;
        });
    }
    // Serves the module with its transfer held after `bytes` bytes until the gate opens.
    void serveHeld(const std::string& moduleName, const ReplyGate& gate, std::size_t bytes) {
        serveModule(kCode, moduleName, gate.holdBodyAfter(Reply::file(moduleZip(moduleName)), bytes));
    }

    std::shared_ptr<RecordingUnitDelegate> units = std::make_shared<RecordingUnitDelegate>();
};

TEST_F(EarlierModuleDownloadServiceTest, AModuleGoesFromItsSignedAddressThroughItsStatesToItsFolder) {
    queue(kModule);
    serveModule(kCode, kModule);
    start(kModule);
    ASSERT_TRUE(waitForIdle());

    // The signature is only checked for presence, while the other query values are compared
    // exactly.
    const auto request = server.lastRequest(moduleDataPath(kCode));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("id"), kCode);
    EXPECT_EQ(request->queryValue("name"), kModule);
    EXPECT_EQ(request->queryValue("user_eid"), "0");
    EXPECT_TRUE(request->queryValue("sign"));

    // Both rows exist when the address arrives, and both are already gone when the module is
    // reported as cached.
    EXPECT_EQ(units->calls(), (Calls{"location MODULE 2 4/4", "cached MODULE 2 -/-"}));
    // The last progress report still found a download row, in the ending state, so the rows are
    // removed between that report and the cached call.
    EXPECT_EQ(units->stateAtLastProgress(), DownloadTaskStateEnding);
    EXPECT_TRUE(exists(moduleFolderOf(kModule)));
    // The zip is only an intermediate file: the unpacked folder stays and the archive must not.
    EXPECT_FALSE(
        exists(EarlierDao::bookModuleCacheDownZipOfLocalWithBookId_eid_module(kBookId, kCode, kModule)));
    // Finishing removes the working rows but leaves exactly one record in each of these three
    // tables. The last one keys the module by "unitName" instead of "moduleName".
    const Value marks = {{"bookId", kBookId}, {"moduleName", kModule}};
    EXPECT_EQ(ModelBookRecordOfDownloadUnit::selectByPropertyMaps(marks).size(), 1u);
    EXPECT_EQ(ModelBookStoreDownloadRecord::selectByPropertyMaps(marks).size(), 1u);
    EXPECT_EQ(
        ModelBookStoreUnitDownload::selectByPropertyMaps({{"bookId", kBookId}, {"unitName", kModule}}).size(),
        1u);
}

TEST_F(EarlierModuleDownloadServiceTest,
       APauseIsRefusedFromNinetyEightPercentButNotForNoBytesAndTheZipPauseAlways) {
    struct Case {
        std::string moduleName;
        std::int64_t current;
        std::int64_t total;
        bool withZip;
        int successes;
    };
    // 98 of 100 bytes is 98 percent, which the plain pause refuses. 0 of 0 has no percentage to
    // compute and must be accepted. 99 of 100 is above the limit, yet the zip variant accepts it.
    const Case cases[] = {
        {kModule, 98, 100, false, 0},
        {kOther, 0, 0, false, 1},
        {"MODULE 1 - Unit 1", 99, 100, true, 1},
    };
    // One gate holds all three transfers, so they are all still running when the first pause is
    // made.
    ReplyGate gate;
    for (const auto& c : cases) {
        queue(c.moduleName);
        serveHeld(c.moduleName, gate, 4000);
        start(c.moduleName);
        ASSERT_TRUE(transferReached(c.moduleName, 4000));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moduleName);
        // Written only once the transfer is held: with no more bytes arriving, the chosen counts
        // stay in place until the pause reads them.
        setBytes(c.moduleName, c.current, c.total);
        DoneCounts answer;
        pause(c.moduleName, answer, c.withZip);
        ASSERT_TRUE(eventually([&] { return answer.calls() == 1; }));
        EXPECT_EQ(answer.successes(), c.successes);
        // A refused pause must leave both rows as they were, and an accepted one must move both
        // together.
        const std::int64_t state = c.successes != 0 ? DownloadTaskStatePause : DownloadTaskStateDuring;
        EXPECT_EQ(downloadState(c.moduleName), state);
        EXPECT_EQ(userRowState(c.moduleName), state);
        // The module's cache directory is expected only after an accepted pause.
        EXPECT_EQ(exists(EarlierDao::bookModuleCacheDirectoryOfLocalWithBookId_eid_module(kBookId, kCode,
                                                                                          c.moduleName)),
                  c.successes != 0);
    }
    // Opened after the checks, because a transfer that went on would change the rows being
    // compared.
    gate.open();
}

TEST_F(EarlierModuleDownloadServiceTest, APauseOfAModuleAlreadyOnTheDeviceDropsItsRowsAndIsRefused) {
    ReplyGate gate;
    queue(kModule);
    serveHeld(kModule, gate, 4000);
    start(kModule);
    ASSERT_TRUE(transferReached(kModule, 4000));
    // Placed on the device only after the transfer is held, so the module is present and
    // downloading at the same time when the pause arrives.
    seedModulePresent(kModule, kBookId);
    DoneCounts answer;
    pause(kModule, answer);
    ASSERT_TRUE(eventually([&] { return answer.calls() == 1; }));
    EXPECT_EQ(answer.failures(), 1);
    // Both rows must be gone, not merely set to another state.
    EXPECT_EQ(downloadState(kModule), std::nullopt);
    EXPECT_EQ(userRowState(kModule), std::nullopt);
    gate.open();
}

TEST_F(EarlierModuleDownloadServiceTest, AResumeWithoutADownloadRowMarksTheModuleFailed) {
    // Only the user row is created here. Without a start there is no download row to resume from,
    // so the resume reports failure and marks the user row.
    queue(kModule);
    DoneCounts answer;
    resume(kModule, answer);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(answer.failures(), 1);
    EXPECT_EQ(userRowState(kModule), DownloadTaskStateFailed);
}

TEST_F(EarlierModuleDownloadServiceTest, PauseAllPausesOneModulePerCall) {
    ReplyGate gate;
    for (const auto& name : {kModule, kOther}) {
        queue(name);
        serveHeld(name, gate, 4000);
        start(name);
        ASSERT_TRUE(transferReached(name, 4000));
    }
    // The first call takes the module that was started first and leaves the other one running.
    service()->pauseAllDownlaodUnitProgress();
    ASSERT_TRUE(eventually([&] { return downloadState(kModule) == DownloadTaskStatePause; }));
    // The row can change before the transfer has left the running list. Waiting for the list to
    // shrink to one ensures that the second call finds only the other module.
    ASSERT_TRUE(
        eventually([&] { return service()->serviceDownloadManager()->runningDownloads().size() == 1; }));
    EXPECT_EQ(downloadState(kOther), DownloadTaskStateDuring);

    service()->pauseAllDownlaodUnitProgress();
    ASSERT_TRUE(eventually([&] { return downloadState(kOther) == DownloadTaskStatePause; }));
    gate.open();
}

// Covers a failure in the transfer itself and two in the package that arrived. All must end in the
// same states and leave no folder, cache directory or zip behind.
TEST_F(EarlierModuleDownloadServiceTest, EveryFailedTransferOrPackageEndsOnceInStateTen) {
    const std::string zip = moduleZip(kModule);
    const std::pair<const char*, Reply> cases[] = {
        {"package not found", Reply::withStatus(404)},
        {"not an archive", Reply::file("garbage, not a zip")},
        {"an archive cut short", Reply::file(zip.substr(0, zip.size() / 2))},
    };
    for (const auto& [name, package] : cases) {
        SCOPED_TRACE(name);
        queue(kModule);
        // The recorder keeps the calls of earlier cases, so each case counts only what it added:
        // one location line and one failure line.
        const std::size_t before = units->calls().size();
        serveModule(kCode, kModule, package);
        start(kModule);
        ASSERT_TRUE(waitForIdle());
        const Calls calls = units->calls();
        ASSERT_EQ(calls.size() - before, 2u);
        // Searching backwards from position 0 makes this a prefix test. The error code after the
        // prefix is left open but printed if the check fails.
        EXPECT_EQ(calls.back().rfind("failed MODULE 2 ", 0), 0u) << calls.back();
        EXPECT_EQ(downloadState(kModule), DownloadTaskStateFailed);
        EXPECT_EQ(userRowState(kModule), DownloadTaskStateFailed);
        EXPECT_FALSE(exists(moduleFolderOf(kModule)));
        for (const auto& path :
             {EarlierDao::bookModuleCacheDirectoryOfLocalWithBookId_eid_module(kBookId, kCode, kModule),
              EarlierDao::bookModuleCacheDownZipOfLocalWithBookId_eid_module(kBookId, kCode, kModule)}) {
            EXPECT_FALSE(exists(path)) << path;
        }
        // The cases reuse one module, so the stored request data of the failed run is deleted
        // before the next start.
        EarlierDao::deleteBookUnitHasRequestData_eid_unit(kBookId, kCode, kModule);
    }
}

TEST_F(EarlierModuleDownloadServiceTest, ADroppedConnectionKeepsTheModuleAndTheResumeContinuesFromItsByte) {
    queue(kModule);
    Reply dropped = Reply::file(moduleZip(kModule));
    dropped.cutOffAfter = 4000;
    serveModule(kCode, kModule, dropped);
    start(kModule);
    ASSERT_TRUE(waitForIdle());
    // The drop is not reported as a failure: the address line is the only call, and the row stays
    // in the downloading state although nothing is running any more.
    EXPECT_EQ(units->calls(), (Calls{"location MODULE 2 4/4"}));
    EXPECT_EQ(downloadState(kModule), DownloadTaskStateDuring);

    // The full package is served this time, so the resume can finish.
    serveModule(kCode, kModule);
    DoneCounts answer;
    resume(kModule, answer);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(answer.successes(), 1);
    // Bytes 0 to 3999 arrived before the cut, so the next one needed is at offset 4000.
    EXPECT_EQ(server.lastRequest(modulePackagePath(kCode, kModule))->header("Range"), "bytes=4000-");
    EXPECT_EQ(units->calls().back(), "cached MODULE 2 -/-");
}

TEST_F(EarlierModuleDownloadServiceTest, NamesThatCannotNameAFileAreRefusedLikeAMissingAddress) {
    // Each row has one bad value among book, code and module. The text "null" as a code is refused
    // just as the path-like names are.
    const std::tuple<std::string, std::string, std::string> refused[] = {{kBookId, "..", kModule},
                                                                         {kBookId, kCode, "../x"},
                                                                         {"..", kCode, kModule},
                                                                         {kBookId, "null", kModule}};
    for (const auto& [bookId, code, moduleName] : refused) {
        SCOPED_TRACE(bookId + " " + code + " " + moduleName);
        start(moduleName, bookId, code);
        ASSERT_TRUE(waitForIdle());
        // The "none" shows that the failure came without an HTTP error, in line with no request
        // having been sent.
        EXPECT_EQ(units->calls().back(), "locationFailed " + moduleName + " none");
    }
    EXPECT_TRUE(server.requestsTo(moduleDataPath("..")).empty());
    EXPECT_TRUE(server.requestsTo(moduleDataPath(kCode)).empty());
}

TEST_F(EarlierModuleDownloadServiceTest, TheOfferedModulesComeInModuleOrderOrAsNoneForAnyOtherReply) {
    using Names = std::vector<std::string>;
    // An absent list is expected both from a success without names and from a failure, so the two
    // callback counters are what tell these cases apart.
    struct Case {
        const char* name;
        Reply reply;
        std::optional<Names> names;  // none: the success gets none
        bool fails = false;          // the failure runs instead
    };
    // Modules sort by number, so "MODULE 2" comes before "MODULE 10", where plain text order would
    // reverse them. "BEFORE" leads, "WORD" follows the modules and an unknown name goes last. An
    // empty versions dictionary gives an empty list, while an empty outer list gives none.
    const Case cases[] = {
        {"versions",
         Reply::json(Value::array({Value{
             {"versions", {{"WORD", 1}, {"MODULE 10", 1}, {"Extra", 1}, {"BEFORE", 1}, {"MODULE 2", 1}}}}})),
         Names{"BEFORE", "MODULE 2", "MODULE 10", "WORD", "Extra"}},
        {"no module", Reply::json(Value::array({Value{{"versions", Value::object()}}})), Names{}},
        {"an empty list", Reply::json(Value::array()), std::nullopt},
        {"not a list", Reply::json(Value{{"versions", {{"MODULE 1", 1}}}}), std::nullopt},
        {"no versions", Reply::json(Value::array({Value{{"other", 1}}})), std::nullopt},
        {"versions not a dictionary",
         Reply::json(Value::array({Value{{"versions", Value::array({"MODULE 1"})}}})), std::nullopt},
        {"not JSON", Reply::text("<html/>", "text/html"), std::nullopt, true},
        {"an error status", Reply::withStatus(500), std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case registers its own reply for the same route before asking.
        server.on("GET", "/api/v1/books/module_version", c.reply);
        int successes = 0;
        int failures = 0;
        std::optional<Names> names;
        NetWorkServiceUnitDownloadManager::requestGetBookDownloadableModuleUnitBookEid_success_failure(
            kCode,
            [&](const std::optional<Names>& answer) {
                ++successes;
                names = answer;
            },
            [&](const HttpError&) { ++failures; });
        // The callbacks write to locals of this loop pass, so the pass must not end before an
        // answer has come. The idle wait that follows gives a second, unwanted callback the chance
        // to show up in the exact counts below.
        ASSERT_TRUE(eventually([&] { return successes + failures > 0; }));
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(successes, c.fails ? 0 : 1);
        EXPECT_EQ(failures, c.fails ? 1 : 0);
        EXPECT_EQ(names, c.names);
    }
}

}  // namespace
}  // namespace parlivo::testing
