/*
 * Drives the module download manager against a test server and checks the calls, rows and files
 * that result. A start asks for the module's address, which comes back as a redirect, then fetches
 * the package, unpacks it into the book's folder and records the module as present. Progress is
 * kept in two places that mostly move together, the module's download row and the login user's
 * row. Some tests wait for idle and check the end state; others hold a reply at a ReplyGate, act
 * in the middle, and open the gate before waiting for idle. Tests that loop over cases reuse one
 * module and one server, so they reset leftovers or count requests as differences.
 */
#include <atomic>
#include <filesystem>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/ModelBookStoreDownloadRecord.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/FileIo.h"
#include "tests/support/packages/ModuleDownloadTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;
using Dao = V3_DBAbountUnitsDownloadDao;
using Util = Util_RecordOfKindsDownload;

// A well-formed zip without entries: just the closing record, 4 signature bytes and 18 zero bytes,
// 22 in all. It tests the case where the archive can be read but has nothing to unpack.
const std::string kEmptyModuleZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');

// Which callback of a pause or resume ran.
struct ModuleAnswer {
    // Atomic because the callbacks can run on another thread while the test polls text().
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    // If both callbacks had run this would still say "success", so a test that needs exactly one
    // answer has to add up the counters as well.
    std::string text() const {
        return successes + failures == 0 ? "none" : successes > 0 ? "success" : "fail";
    }
};

// Every test begins with the book already installed, so a module is unpacked into a folder that
// holds the book's own files.
class ModuleDownloadManagerTest : public ModuleDownloadTest {
  protected:
    void SetUp() override {
        ModuleDownloadTest::SetUp();
        installBook();
    }
    // Returns while the download is still going on; callers wait with waitForIdle or eventually
    // before they check results.
    static void start(const std::string& moduleName, const std::string& code = kCode) {
        modules()->requestBookUnitGetMetaDataWithBid_bookEid_moduleName(kBookId, code, moduleName);
    }
    // Waits until the module's transfer has received that many bytes (held by a gate).
    bool transferReached(const std::string& moduleName, std::int64_t bytes) {
        // The byte count must match exactly, so this is only dependable while a gate holds the
        // transfer at that point. The last progress is not tied to a module, so it should be used
        // with one transfer at a time.
        return eventually([&] {
            const auto progress = delegate->lastProgress();
            return moduleState(moduleName) == DownloadTaskStateDuring && progress &&
                   progress->completedUnitCount == bytes;
        });
    }
    // The login user's row of a queued module, as the download screen writes it.
    static void queue(const std::string& moduleName) {
        // Writes the user's row only. The module still has no download row afterwards, which the
        // "no row" pause case relies on.
        Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(kBookId, kCode, moduleName,
                                                                        DownloadTaskStateWaiting);
    }
    // A download row of the module as an earlier run left it.
    static void seedModule(const std::string& moduleName, std::int64_t state, const std::string& url = "") {
        const std::string identity = identityOf(moduleName);
        // The row has to exist before the two updates can put the code, module name and state on
        // it, so the insert comes first.
        Util::insertRecordOfDownloadWithResouce_identity(url, identity);
        Util::updateRecordOfModulePath_moduleName(kCode, moduleName);
        Util::updateRecordOfDownloadState_state(identity, state);
    }
    static std::string cached(const std::string& moduleName) { return "cached " + identityOf(moduleName); }
    static std::string location(const std::string& moduleName) {
        return "location " + identityOf(moduleName);
    }
};

TEST_F(ModuleDownloadManagerTest, AModuleIsUnpackedBesideTheBookAndRecordedOnce) {
    queue("MODULE 2");
    serveModule(kCode, "MODULE 2");
    start("MODULE 2");
    ASSERT_TRUE(waitForIdle());

    // The whole list is compared, so a repeated call or an extra failure would show up. The
    // address is reported before the module is.
    EXPECT_EQ(delegate->calls(), (Calls{location("MODULE 2"), cached("MODULE 2")}));
    EXPECT_GT(delegate->progressReports(), 0);
    const auto request = server.lastRequest(moduleDataPath(kCode));
    ASSERT_TRUE(request);
    // The path carries the book code, while the module name travels as a query value.
    EXPECT_EQ(request->queryValue("name"), "MODULE 2");
    EXPECT_TRUE(exists(folderOf(kCode) + "/book.xml"));  // the book's own files stay
    EXPECT_FALSE(fs::is_empty(moduleFolderOf("MODULE 2")));
    // Both rows describe work in progress and disappear once the module is finished. What lasts
    // are the presence records checked below.
    EXPECT_FALSE(moduleRow("MODULE 2"));
    EXPECT_FALSE(userState("MODULE 2"));
    EXPECT_FALSE(exists(moduleZipOf("MODULE 2")));
    EXPECT_FALSE(exists(moduleTempOf("MODULE 2")));
    EXPECT_EQ(partialDownloads(), 0u);
    // Three tables gain exactly one row each: the module present on the device, the downloaded
    // unit, and the download record of its book.
    const auto present = ModelBookRecordOfDownloadUnit::all();
    ASSERT_EQ(present.size(), 1u);
    EXPECT_EQ(present[0]->bookId(), kBookId);
    EXPECT_EQ(present[0]->moduleName(), "MODULE 2");
    ASSERT_EQ(ModelBookStoreUnitDownload::all().size(), 1u);
    EXPECT_EQ(ModelBookStoreUnitDownload::all()[0]->unitName(), "MODULE 2");
    ASSERT_EQ(ModelBookStoreDownloadRecord::all().size(), 1u);
    EXPECT_EQ(ModelBookStoreDownloadRecord::all()[0]->bookId(), kBookId);
    EXPECT_TRUE(Dao::bookUnitIsInLocal_eid_unitName(kBookId, kCode, "MODULE 2"));
}

TEST_F(ModuleDownloadManagerTest, TwoModulesOfOneBookDownloadTogether) {
    const Calls both = {"MODULE 1 - Unit 1", "WORD"};
    for (const auto& name : both) {
        queue(name);
        serveModule(kCode, name);
        start(name);
    }
    ASSERT_TRUE(waitForIdle());
    // The two transfers may finish in either order, so the calls are sorted first. That puts both
    // "cached" lines ahead of both "location" lines.
    auto calls = delegate->calls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Calls{cached("MODULE 1 - Unit 1"), cached("WORD"), location("MODULE 1 - Unit 1"),
                            location("WORD")}));
    for (const auto& name : both) {
        EXPECT_FALSE(fs::is_empty(moduleFolderOf(name))) << name;
        EXPECT_FALSE(userState(name)) << name;
    }
    // The relative path is appended without a separator, so moduleFolderOf has to end in one.
    EXPECT_TRUE(exists(moduleFolderOf("WORD") + "yypc/best-1.mp3"));
    EXPECT_EQ(ModelBookRecordOfDownloadUnit::all().size(), 2u);
    // No staging folder is left beside the book.
    for (const auto& entry :
         fs::directory_iterator(Resource_RecordOfKindsDownload::bookCacheLocalLocation())) {
        // Staging folders are recognised by a leading dot. The iterator skips "." and ".." by
        // itself, so a dot entry here would be a leftover.
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

// Notes both rows' states at each progress report, below completion and at it.
class ProgressStatesDelegate : public RecordingDownloadDelegate {
  public:
    // Reads both rows inside the callback, so a line shows what the tables held at the moment of
    // that report. The base class is called first to keep calls() complete. "below 4/4 0" means:
    // less than the total received, both rows in state 4, and no bytes stored in the download row.
    // A missing row reads as 0.
    void downloadTheProgressOfTheTask_downProgressObj(const std::string& identity,
                                                      const DownloadProgress& progress) override {
        RecordingDownloadDelegate::downloadTheProgressOfTheTask_downProgressObj(identity, progress);
        const bool complete = progress.completedUnitCount >= progress.totalUnitCount;
        const auto row = Util::recordOfDownloadStateWithIdentity(identity);
        const auto user = Dao::bookUnitOfUserRecordWithEid_unitName(ModuleDownloadTest::kCode, "MODULE 2");
        const std::string line = std::string(complete ? "at" : "below") + " " +
                                 std::to_string(row ? row->downloadState() : 0) + "/" +
                                 std::to_string(user ? user->downloadState() : 0) + " " +
                                 std::to_string(row ? row->currentMeta() : 0);
        std::lock_guard lock(mutex_);
        // The number of progress reports depends on how the body is split up on the way, so
        // repeated lines are dropped and only changes are kept.
        if (lines_.empty() || lines_.back() != line) {
            lines_.push_back(line);
        }
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    // Reports are appended while the test thread polls lines(), so both sides lock. It is mutable
    // because lines() is const.
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST_F(ModuleDownloadManagerTest, RowsChangeOnlyWhenTheWholePackageArrived) {
    const auto observer = std::make_shared<ProgressStatesDelegate>();
    // Replaces the fixture's delegate, so in this test the calls are found in observer and not in
    // delegate.
    modules()->setDelegate(observer);
    queue("MODULE 2");
    const std::string content = moduleZip("MODULE 2");
    ReplyGate gate;
    serveModule(kCode, "MODULE 2", gate.holdBodyAfter(Reply::file(content), 4000));
    start("MODULE 2");
    // The body is held at 4000 bytes, so a report below the total is certain to be noted before
    // the gate lets the rest through.
    ASSERT_TRUE(eventually([&] { return !observer->lines().empty(); }));
    gate.open();
    ASSERT_TRUE(waitForIdle());
    const std::string size = std::to_string(content.size());
    // The stored byte count stays 0 during the transfer and jumps to the full size at the end,
    // together with both states going from 4 to 7. Code that reads the row during a transfer
    // therefore cannot tell from it how far the transfer is.
    EXPECT_EQ(observer->lines(), (Calls{"below 4/4 0", "at 7/7 " + size}));
    EXPECT_EQ(observer->calls().back(), cached("MODULE 2"));
}

// Every failed module ends in 10 for both rows with its files gone and the book's folder as
// it was, so it no longer holds one of the book's running slots.
TEST_F(ModuleDownloadManagerTest, AFailedTransferOrPackageEndsTheModule) {
    struct Case {
        const char* name;
        Reply package;
        std::string failure;
    };
    std::string corrupt = moduleZip("MODULE 2");
    // Overwrites 64 bytes in the middle without changing the length, so the transfer itself
    // succeeds and the damage only shows when the package is unpacked.
    corrupt.replace(corrupt.size() / 2, 64, std::string(64, 'x'));
    // The 404 is a transfer failure and its status reaches the delegate. The other three packages
    // arrive whole and fail at unpacking, where there is no transfer error to pass on, hence
    // "none".
    const Case cases[] = {
        {"not found", Reply::withStatus(404), "404"},
        {"a corrupt zip", Reply::file(corrupt), "none"},
        {"an empty zip", Reply::file(kEmptyModuleZip), "none"},
        {"not a zip", Reply::file("not a zip at all"), "none"},
    };
    const auto before = bookFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue("MODULE 2");
        serveModule(kCode, "MODULE 2", c.package);
        start("MODULE 2");
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(delegate->calls().back(), "failed " + identityOf("MODULE 2") + " " + c.failure);
        EXPECT_EQ(moduleState("MODULE 2"), DownloadTaskStateFailed);
        EXPECT_EQ(userState("MODULE 2"), DownloadTaskStateFailed);
        // The address is cleared on failure, so the next start cannot go back to it.
        EXPECT_EQ(moduleRow("MODULE 2")->onlineLocationUrl(), "");
        EXPECT_FALSE(exists(moduleZipOf("MODULE 2")));
        EXPECT_FALSE(exists(moduleTempOf("MODULE 2")));
        // Compares the book's files with those from before the first case: a package that fails
        // while unpacking must not leave part of its content in the book.
        EXPECT_EQ(bookFiles(), before);
        EXPECT_TRUE(ModelBookRecordOfDownloadUnit::all().empty());
    }
    // A new start asks for a new address and finishes.
    serveModule(kCode, "MODULE 2");
    // Started without queueing again: the failed rows of the last case are still there and must
    // not block a new attempt.
    start("MODULE 2");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls().back(), cached("MODULE 2"));
}

TEST_F(ModuleDownloadManagerTest, NoAddressFailsBothRowsWithoutAnError) {
    struct Case {
        const char* name;
        std::string module;
        std::optional<Reply> address;  // none: the server is not asked
        std::string code = kCode;
    };
    // A Location of nothing but whitespace and the text "null" both count as no address. The last
    // three cases are refused because of their names before a request is made, so they have no
    // reply to serve.
    const Case cases[] = {
        {"not found", "MODULE 2", Reply::withStatus(404)},
        {"blank Location", "WORD", Reply::redirect("  \n")},
        {"Location null", "MODULE 1 - Unit 1", Reply::redirect("null")},
        {"a module name that climbs out", "../x", std::nullopt},
        {"a module name with a slash", "a/b", std::nullopt},
        {"a book code that climbs out", "MODULE 2", std::nullopt, ".."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(kBookId, c.code, c.module,
                                                                        DownloadTaskStateWaiting);
        // seedModule always writes the row under kCode, so the case with another book code has no
        // download row, and only its user row is checked.
        if (c.code == kCode) {
            seedModule(c.module, DownloadTaskStatePause);  // an earlier attempt's row
        }
        // The server keeps its requests across cases, so each case counts its own. A case with a
        // reply adds exactly 1, the address request, which also shows that no package was fetched;
        // a refused name adds 0.
        const std::size_t requestsBefore = server.requests().size();
        if (c.address) {
            serveModuleAddress(c.code, c.module, *c.address);
        }
        modules()->requestBookUnitGetMetaDataWithBid_bookEid_moduleName(kBookId, c.code, c.module);
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(delegate->calls().back(), "locationFailed " + identityOf(c.module, c.code) + " none");
        EXPECT_EQ(server.requests().size(), requestsBefore + (c.address ? 1 : 0));
        EXPECT_EQ(userState(c.module, c.code), DownloadTaskStateFailed);
        if (c.code == kCode) {
            EXPECT_EQ(moduleState(c.module), DownloadTaskStateFailed);
        }
    }
    // Where "../x" would end up if it were followed out of the book's folder: beside the book, in
    // the folder that holds all books.
    EXPECT_FALSE(exists(Resource_RecordOfKindsDownload::bookCacheLocalLocation() + "x"));
}

// A module started without the manager's row gains the login user's row when its transfer
// starts, so the manager shows it; a row the user removes stays removed when the transfer stops.
TEST_F(ModuleDownloadManagerTest, AModuleStartedWithoutARowGivesTheLoginUserOne) {
    ReplyGate gate;
    serveModule(kCode, "MODULE 2", gate.holdBodyAfter(Reply::file(moduleZip("MODULE 2")), 2000));
    start("MODULE 2");
    // Nothing was queued here, so this row can only have come from the transfer starting.
    ASSERT_TRUE(eventually([&] { return userState("MODULE 2") == DownloadTaskStateDuring; }));
    const auto row = Dao::bookUnitOfUserRecordWithEid_unitName(kCode, "MODULE 2");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->bookId(), kBookId);

    Dao::deleteRecordOfUseBookUnit_unit(kCode, "MODULE 2");
    ModuleAnswer paused;
    modules()->pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
        identityOf("MODULE 2"), kBookId, [&] { ++paused.successes; }, [&] { ++paused.failures; });
    // The gate stays shut until the pause has answered; opened earlier, the module could finish
    // before the pause took effect.
    ASSERT_TRUE(eventually([&] { return paused.text() != "none"; }));
    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(paused.text(), "success");
    // The pause is stored in the download row alone. It changes the user's row only if there is
    // one, and does not bring back the deleted one.
    EXPECT_EQ(moduleState("MODULE 2"), DownloadTaskStatePause);
    EXPECT_FALSE(userState("MODULE 2"));
}

TEST_F(ModuleDownloadManagerTest, ASecondStartWhileInFlightIsIgnoredAndTheModuleAnswersInFlight) {
    ReplyGate gate;
    serveModule(kCode, "MODULE 2");
    // Registered after serveModule so that it replaces the address reply with a held one. The
    // module is then caught in flight during the address request, before any package transfer
    // exists.
    server.on("GET", moduleDataPath(kCode),
              gate.hold(Reply::redirect(server.url(modulePackagePath(kCode, "MODULE 2")))));
    EXPECT_FALSE(modules()->isModuleInFlightWithIdentity(identityOf("MODULE 2")));
    start("MODULE 2");
    ASSERT_TRUE(eventually([&] { return server.requestsTo(moduleDataPath(kCode)).size() == 1; }));
    EXPECT_TRUE(modules()->isModuleInFlightWithIdentity(identityOf("MODULE 2")));
    EXPECT_FALSE(modules()->isModuleInFlightWithIdentity(identityOf("WORD")));
    // Neither the second start nor the resume may begin more work while the first start is under
    // way. The counts at the end show one address request and one package request.
    start("MODULE 2");
    modules()->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
        identityOf("MODULE 2"), [] {}, [] {});
    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(modules()->isModuleInFlightWithIdentity(identityOf("MODULE 2")));
    EXPECT_EQ(delegate->calls(), (Calls{location("MODULE 2"), cached("MODULE 2")}));
    EXPECT_EQ(server.requestsTo(moduleDataPath(kCode)).size(), 1u);
    EXPECT_EQ(server.requestsTo(modulePackagePath(kCode, "MODULE 2")).size(), 1u);
}

// The book id of a finished module: the login user's row, another user's row when the user
// signed in or out meanwhile, the device's book row; with none, nothing is marked present.
TEST_F(ModuleDownloadManagerTest, AFinishedModuleIsRecordedUnderItsBookWhoeverIsSignedIn) {
    struct Case {
        const char* name;
        bool otherUsersRow;
        bool bookRow;
        std::string call;
    };
    const Case cases[] = {
        {"signed out meanwhile", true, false, "cached"},
        {"only the book row", false, true, "cached"},
        {"nothing names the book", false, false, "failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes book and presence rows of the case before, so that a finished module cannot take
        // its book id from them.
        ModelBookStoreShare::deleteAll();
        ModelBookRecordOfDownloadUnit::deleteAll();
        if (c.bookRow) {
            addBookRow(kBookId, kCode, "MODULE 2");
        }
        // User 5 queues the module and is then signed out, so the row's owner is not the login
        // user when the module finishes.
        if (c.otherUsersRow) {
            signInLocally(5);
            queue("MODULE 2");
        }
        signInLocally(0);
        serveModule(kCode, "MODULE 2");
        start("MODULE 2");
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(delegate->calls().back(),
                  c.call + " " + identityOf("MODULE 2") + (c.call == "failed" ? " none" : ""));
        const auto present = ModelBookRecordOfDownloadUnit::all();
        if (c.call == "cached") {
            ASSERT_EQ(present.size(), 1u);
            EXPECT_EQ(present[0]->bookId(), kBookId);
            // User 5's row is removed too, although nobody is signed in at that point.
            EXPECT_TRUE(RecordOfUserUnitOfBookDownload::all().empty());
        } else {
            EXPECT_TRUE(present.empty());
            // Without a book id the package may have arrived, but the module ends as failed rather
            // than present under no book.
            EXPECT_EQ(moduleState("MODULE 2"), DownloadTaskStateFailed);
        }
    }
}

TEST_F(ModuleDownloadManagerTest, StartingResumesOrAsksForANewAddress) {
    const std::string content = serveModule(kCode, "MODULE 2");
    struct Case {
        const char* name;
        std::string storedUrl;
        bool resumeFile;
        std::size_t addressRequests;
    };
    // "<package>" is only a marker for a stored address; the loop puts in the server's URL. The
    // expected number is the address requests of that case: none when resume data can be read,
    // otherwise one, even with an address in the row.
    const Case cases[] = {
        {"readable resume data", "", true, 0},
        {"a stored address is never reused", "<package>", false, 1},
        {"no address", "", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server.requestsTo(moduleDataPath(kCode)).size();
        ModelBookRecordOfDownloadUnit::deleteAll();
        queue("MODULE 2");
        const std::string url = c.storedUrl.empty() ? "" : server.url(modulePackagePath(kCode, "MODULE 2"));
        seedModule("MODULE 2", DownloadTaskStatePause, url);
        // A stale file at the package path in every case. It is not a zip, so a module that
        // unpacked it instead of the new package would fail.
        fileio::writeFileAtomically(moduleZipOf("MODULE 2"), "an old package", 0644);
        if (c.resumeFile) {
            seedModuleResume("MODULE 2", content, 1000);
        }
        start("MODULE 2");
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(delegate->calls().back(), cached("MODULE 2"));
        EXPECT_EQ(server.requestsTo(moduleDataPath(kCode)).size() - before, c.addressRequests);
        if (c.resumeFile) {
            // The 1000 bytes already held are offsets 0 to 999, so the request continues at 1000.
            EXPECT_EQ(server.lastRequest(modulePackagePath(kCode, "MODULE 2"))->header("Range"),
                      "bytes=1000-");
        }
        EXPECT_FALSE(moduleRow("MODULE 2"));
        EXPECT_FALSE(exists(moduleZipOf("MODULE 2")));
        EXPECT_EQ(partialDownloads(), 0u);
    }
}

// The server drops the connection half way: the module fails at once, both rows at 10, keeping
// what arrived when the server takes ranges; starting it again (a tap on the failed row)
// continues it.
TEST_F(ModuleDownloadManagerTest, AConnectionDroppedMidBodyFailsAndStartingAgainContinuesIt) {
    const std::string content = moduleZip("MODULE 2");
    struct Case {
        const char* name;
        bool resumable;
    };
    // The order matters: the resumable case comes last because the data it keeps on disk are what
    // the second half of the test continues.
    for (const Case c : {Case{"without resume data", false}, Case{"with resume data", true}}) {
        SCOPED_TRACE(c.name);
        queue("MODULE 2");
        Reply cut = Reply::file(content);
        cut.cutOffAfter = 3000;
        if (!c.resumable) {
            // This header says that the server does not serve ranges. What arrived could not be
            // continued then, so no resume file and no partial download is kept.
            cut.headers.emplace_back("Accept-Ranges", "none");
        }
        serveModule(kCode, "MODULE 2", cut);
        start("MODULE 2");
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(delegate->calls().back(), "failed " + identityOf("MODULE 2") + " -1005");
        EXPECT_EQ(moduleState("MODULE 2"), DownloadTaskStateFailed);
        EXPECT_EQ(userState("MODULE 2"), DownloadTaskStateFailed);
        EXPECT_EQ(exists(moduleTempOf("MODULE 2")), c.resumable);
        EXPECT_EQ(partialDownloads(), c.resumable ? 1u : 0u);
    }

    // The full package is served now. The range starts at 3000, where the connection was cut, and
    // the two address requests counted below are those of the two cases above, none from this
    // start.
    serveModule(kCode, "MODULE 2", Reply::file(content));
    start("MODULE 2");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls().back(), cached("MODULE 2"));
    EXPECT_EQ(server.lastRequest(modulePackagePath(kCode, "MODULE 2"))->header("Range"), "bytes=3000-");
    EXPECT_EQ(server.requestsTo(moduleDataPath(kCode)).size(), 2u);  // the kept data need no address
    EXPECT_EQ(partialDownloads(), 0u);
}

TEST_F(ModuleDownloadManagerTest, ATransferThatTimesOutFails) {
    ReplyGate neverReleased;
    queue("MODULE 2");
    // This gate is not opened in the test, so only the idle limit can end the transfer.
    serveModule(kCode, "MODULE 2", neverReleased.holdBodyAfter(Reply::file(moduleZip("MODULE 2")), 1000));
    start("MODULE 2");
    ASSERT_TRUE(transferReached("MODULE 2", 1000));
    // Moves the test's clock instead of waiting. Reaching byte 1000 first makes sure that the
    // transfer is running when the time jumps.
    clock().advance(11);  // past the transfer's ten idle seconds
    ASSERT_TRUE(eventually([&] { return moduleState("MODULE 2") == DownloadTaskStateFailed; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls(),
              (Calls{location("MODULE 2"), "failed " + identityOf("MODULE 2") + " -1001"}));
    EXPECT_EQ(userState("MODULE 2"), DownloadTaskStateFailed);
    // A timeout leaves no resume data behind, unlike a connection dropped by a server that takes
    // ranges.
    EXPECT_FALSE(exists(moduleTempOf("MODULE 2")));
    EXPECT_EQ(partialDownloads(), 0u);
}

TEST_F(ModuleDownloadManagerTest, PausingAndResumingByState) {
    // includingEnding chooses which of the two pause functions is called. An empty rowAfter or
    // userAfter means that the row must be gone.
    struct Case {
        const char* name;
        std::optional<std::int64_t> state;  // none: no download row
        bool includingEnding;
        bool present;
        std::string answer;
        std::optional<std::int64_t> rowAfter;
        std::optional<std::int64_t> userAfter;
    };
    // A row in the during state can be paused. The ending and unzip states are refused by the
    // plain pause, which leaves both rows as they were, and accepted by the one that includes the
    // zip file. For a module already present the answer is "fail" and both rows are removed.
    const Case cases[] = {
        {"no row", std::nullopt, false, false, "fail", std::nullopt, DownloadTaskStateWaiting},
        {"during", DownloadTaskStateDuring, false, false, "success", DownloadTaskStatePause,
         DownloadTaskStatePause},
        {"ending refused", DownloadTaskStateEnding, false, false, "fail", DownloadTaskStateEnding,
         DownloadTaskStateWaiting},
        {"unzip refused", DownloadTaskStateUnZip, false, false, "fail", DownloadTaskStateUnZip,
         DownloadTaskStateWaiting},
        {"ending paused", DownloadTaskStateEnding, true, false, "success", DownloadTaskStatePause,
         DownloadTaskStatePause},
        {"unzip paused", DownloadTaskStateUnZip, true, false, "success", DownloadTaskStatePause,
         DownloadTaskStatePause},
        {"already present", DownloadTaskStateDuring, true, true, "fail", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the download row and the presence record that the case before may have left.
        Util::downloadDownTheTaskWithIdentity(identityOf("MODULE 2"));
        ModelBookRecordOfDownloadUnit::deleteAll();
        queue("MODULE 2");
        // The user's row of the case before can still be there in another state, such as paused,
        // so waiting is set again after the insert.
        Dao::updateRecordOfUserBookUnit_unit_stateDown(kCode, "MODULE 2", DownloadTaskStateWaiting);
        if (c.state) {
            // No transfer is started in this test, so the answer depends on the stored state
            // alone.
            seedModule("MODULE 2", *c.state, "http://127.0.0.1:1/none.zip");
        }
        if (c.present) {
            UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(kBookId, "MODULE 2", 1.0);
        }
        ModuleAnswer answer;
        const auto succeed = [&] { ++answer.successes; };
        const auto fail = [&] { ++answer.failures; };
        if (c.includingEnding) {
            modules()
                ->pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
                    identityOf("MODULE 2"), kBookId, succeed, fail);
        } else {
            modules()->pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
                identityOf("MODULE 2"), kBookId, succeed, fail);
        }
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(answer.text(), c.answer);
        // text() would hide a second callback, so this checks that exactly one of the two ran.
        EXPECT_EQ(answer.successes + answer.failures, 1);
        EXPECT_EQ(moduleState("MODULE 2"), c.rowAfter);
        EXPECT_EQ(userState("MODULE 2"), c.userAfter);
    }
}

// 4 → 5: the running transfer stops with its resume data on disk, both rows read 5, and a
// resume goes on from where it stopped.
TEST_F(ModuleDownloadManagerTest, PausingARunningTransferKeepsItsResumeData) {
    queue("MODULE 2");
    ReplyGate gate;
    serveModule(kCode, "MODULE 2", gate.holdBodyAfter(Reply::file(moduleZip("MODULE 2")), 2000));
    start("MODULE 2");
    ASSERT_TRUE(transferReached("MODULE 2", 2000));

    std::atomic<bool> resumeDataThere{false};
    ModuleAnswer paused;
    modules()->pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
        identityOf("MODULE 2"), kBookId,
        [&] {
            // Looked up inside the callback, because the resume file has to be on disk by the time
            // success is reported, not just some time later.
            resumeDataThere = exists(moduleTempOf("MODULE 2"));
            ++paused.successes;
        },
        [&] { ++paused.failures; });
    ASSERT_TRUE(eventually([&] { return paused.text() != "none"; }));
    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(paused.text(), "success");
    EXPECT_TRUE(resumeDataThere);
    EXPECT_EQ(moduleState("MODULE 2"), DownloadTaskStatePause);
    EXPECT_EQ(userState("MODULE 2"), DownloadTaskStatePause);
    // A pause is not reported as a failure: the delegate has heard of nothing but the address.
    EXPECT_EQ(delegate->calls(), (Calls{location("MODULE 2")}));

    ModuleAnswer resumed;
    modules()->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
        identityOf("MODULE 2"), [&] { ++resumed.successes; }, [&] { ++resumed.failures; });
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(resumed.text(), "success");
    EXPECT_EQ(delegate->calls(), (Calls{location("MODULE 2"), cached("MODULE 2")}));
    // Continues at the byte where the gate held the transfer. The single address request is the
    // one from the first start, so resuming needed no new one.
    EXPECT_EQ(server.lastRequest(modulePackagePath(kCode, "MODULE 2"))->header("Range"), "bytes=2000-");
    EXPECT_EQ(server.requestsTo(moduleDataPath(kCode)).size(), 1u);
    EXPECT_EQ(partialDownloads(), 0u);
}

// The row's address was replaced after the resume data were written: the transfer resumed
// from those data is still the module's, and a pause stops it keeping its resume data.
TEST_F(ModuleDownloadManagerTest, APauseFindsATransferResumedFromAnEarlierAddress) {
    queue("MODULE 2");
    const std::string content = moduleZip("MODULE 2");
    ReplyGate gate;
    // The gate counts the bytes of the resumed reply, not of the whole package: 2000 already on
    // disk plus 1000 more make the 3000 that transferReached waits for.
    serveModule(kCode, "MODULE 2", gate.holdBodyAfter(Reply::file(content), 1000));
    seedModule("MODULE 2", DownloadTaskStatePause, server.url(modulePackagePath(kCode, "MODULE 2")));
    seedModuleResume("MODULE 2", content, 2000);
    // Inserting again for the same identity replaces the row's address, while the resume data
    // still point to the old one.
    Util::insertRecordOfDownloadWithResouce_identity(server.url("/modules/renewed.zip"),
                                                     identityOf("MODULE 2"));
    ModuleAnswer resumed;
    modules()->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
        identityOf("MODULE 2"), [&] { ++resumed.successes; }, [&] { ++resumed.failures; });
    ASSERT_TRUE(transferReached("MODULE 2", 3000));

    ModuleAnswer paused;
    modules()->pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
        identityOf("MODULE 2"), kBookId, [&] { ++paused.successes; }, [&] { ++paused.failures; });
    ASSERT_TRUE(eventually([&] { return paused.text() != "none"; }));
    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(paused.text(), "success");
    EXPECT_EQ(moduleState("MODULE 2"), DownloadTaskStatePause);
    EXPECT_EQ(userState("MODULE 2"), DownloadTaskStatePause);
    EXPECT_TRUE(exists(moduleTempOf("MODULE 2")));
    // The transfer went on from resume data, so no address was reported, and the pause adds no
    // call either.
    EXPECT_TRUE(delegate->calls().empty());

    // Replaces the gated reply, so that this time the rest of the package arrives without a hold.
    serveModule(kCode, "MODULE 2", Reply::file(content));
    modules()->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
        identityOf("MODULE 2"), [] {}, [] {});
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(server.lastRequest(modulePackagePath(kCode, "MODULE 2"))->header("Range"), "bytes=3000-");
    EXPECT_EQ(delegate->calls(), (Calls{cached("MODULE 2")}));
    // The address now in the row is not requested: as long as resume data can be used, they decide
    // where the transfer goes on.
    EXPECT_TRUE(server.requestsTo("/modules/renewed.zip").empty());
    EXPECT_EQ(partialDownloads(), 0u);
}

TEST_F(ModuleDownloadManagerTest, ResumingWithoutARowFailsTheUsersRow) {
    queue("MODULE 2");
    ModuleAnswer answer;
    modules()->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
        identityOf("MODULE 2"), [&] { ++answer.successes; }, [&] { ++answer.failures; });
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(answer.text(), "fail");
    // Without a download row there is nothing to continue. The user's row is set to failed so that
    // it does not stay waiting, and the server is not asked.
    EXPECT_EQ(userState("MODULE 2"), DownloadTaskStateFailed);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ModuleDownloadManagerTest, ResumingWithARowSucceedsBeforeTheTransfer) {
    queue("MODULE 2");
    seedModule("MODULE 2", DownloadTaskStatePause);
    ReplyGate gate;
    serveModule(kCode, "MODULE 2");
    // Set after serveModule to take the place of its address reply, so the resume is held before
    // it has learned where the package is.
    server.on("GET", moduleDataPath(kCode),
              gate.hold(Reply::redirect(server.url(modulePackagePath(kCode, "MODULE 2")))));
    ModuleAnswer answer;
    modules()->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
        identityOf("MODULE 2"), [&] { ++answer.successes; }, [&] { ++answer.failures; });
    // The answer arrives while the address request is still held. Success therefore means that the
    // resume was accepted, not that anything was received; the outcome comes later through the
    // delegate.
    ASSERT_TRUE(eventually([&] { return answer.text() != "none"; }));
    EXPECT_EQ(answer.text(), "success");
    EXPECT_TRUE(delegate->calls().empty());
    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls(), (Calls{location("MODULE 2"), cached("MODULE 2")}));
}

}  // namespace
}  // namespace parlivo::testing
