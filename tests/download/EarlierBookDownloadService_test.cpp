/*
 * Checks the earlier single-book download service from the address request to the unpacked folder,
 * against a local test server. A start asks for the package address, stores a running row,
 * transfers the zip and unpacks it; the tests follow this through the delegate's calls, the row's
 * state and the files on disk. Gates that hold a reply's body, and an extraction queue that can be
 * blocked, stop the work at a known point so that pause, resume or deletion meets it there. The
 * service is shared by the tests, so each one gives it a fresh delegate, and results are read only
 * after waitForIdle or an awaited condition.
 */
#include <filesystem>
#include <future>
#include <mutex>

#include "download/engine/NetWorkServiceOfDownload.h"
#include "download/engine/PackageUnpacker.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "library/BookFolder.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/net/ResumeData.h"
#include "tests/support/packages/DownloadTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// The two are not interchangeable: rows, folders and delegate calls go by the book id, while the
// server's addresses and the request's "id" parameter go by the code.
const std::string kBookId = "21";
const std::string kCode = "7A1";

// What the service told its delegate, as short lines ("location 21", "locationFailed 21 none",
// "cached 21", "failed 21 -1011"); progress reports apart.
class RecordingBooksDelegate : public DownloadBooksDelegate {
  public:
    // Returns a copy made under the lock, so a test can go through it while further callbacks are
    // being recorded.
    Calls calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Empty until the first progress report, which lets a test tell "nothing reported" from
    // "reported 0 of 0".
    std::optional<DownloadProgress> lastProgress() const {
        std::lock_guard lock(mutex_);
        return lastProgress_;
    }
    float lastRatio() const {
        std::lock_guard lock(mutex_);
        return lastRatio_;
    }

    void requestTheBookLocationResult_withBookId(const std::string&, const std::string& bookId) override {
        add("location " + bookId);
    }
    void requestTheBookLocationResultFailed_response(const std::string& bookId,
                                                     const std::optional<HttpError>& error) override {
        add("locationFailed " + bookId + " " + codeOf(error));
    }
    void downloadTheProgressOfBook_progress_downProgressObj(const std::string&, float progress,
                                                            const DownloadProgress& progressObj) override {
        // Progress is kept apart from calls_ and only the latest report is held. How many reports
        // a transfer makes varies, and listing them would make the exact call lists below
        // impossible to compare.
        std::lock_guard lock(mutex_);
        lastRatio_ = progress;
        lastProgress_ = progressObj;
    }
    void cacheSuccessOfBook_response(const std::string& bookId, const std::string&) override {
        add("cached " + bookId);
    }
    void downloadFailedOfBook_response(const std::string& bookId,
                                       const std::optional<HttpError>& error) override {
        add("failed " + bookId + " " + codeOf(error));
    }

  private:
    // "none" marks a failure told without an error, as happens when the reply arrived but held no
    // usable address.
    static std::string codeOf(const std::optional<HttpError>& error) {
        return error ? std::to_string(error->code) : "none";
    }
    void add(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    // Mutable because the const getters have to lock it too.
    mutable std::mutex mutex_;
    Calls calls_;
    std::optional<DownloadProgress> lastProgress_;
    // -1 until the first report; no real ratio is negative, so it cannot pass for a reported 0.
    float lastRatio_ = -1;
};

class EarlierBookDownloadServiceTest : public DownloadTest {
  protected:
    void SetUp() override {
        DownloadTest::SetUp();
        // The service is one shared object, so the delegate left by an earlier test is replaced
        // here, after the base class has prepared its part.
        service()->setDelegate(books);
    }
    static std::shared_ptr<NetWorkServiceOfDownload> service() {
        return NetWorkServiceOfDownload::sharedNetworkServiceOfDownload();
    }
    // "all" asks for the whole book, but what is sent also depends on the sign-in: a signed-out
    // user's request goes out as "preview".
    static void start(const std::string& bookId = kBookId, const std::string& code = kCode,
                      const std::string& mode = "all") {
        service()->requestGetBookMetaDataWithBookId_withEid_withMode(bookId, code, mode);
    }
    // The outcome counts the answers. A pause can succeed, be refused, or give no answer when no
    // transfer runs, so tests look at calls() as well as at the two separate counts.
    static void pause(const std::string& url, DoneCounts& outcome, const std::string& bookId = kBookId) {
        service()->pauseTheDownloadTask_book_withSuccessPause_isFailPause(url, bookId, outcome.success(),
                                                                          outcome.failure());
    }
    // Takes no address: the service finds it from the book's stored row or resume data, or asks
    // the server for it again.
    static void resume(DoneCounts& outcome, const std::string& bookId = kBookId,
                       const std::string& code = kCode) {
        service()->resumeDownloadTaskWithTheBook_withBookCode_withSuccessResume_isFailResume(
            bookId, code, outcome.success(), outcome.failure());
    }
    static std::size_t runningTransfers() {
        return service()->serviceDownloadManager()->runningDownloads().size();
    }
    static UserDownloadRunningRecord::Records rows(const std::string& bookId = kBookId) {
        return UserDownloadRunningRecord::selectByProperty_propertyValue("bookId", bookId);
    }
    // Without a row the result is empty, which equals no state, so a wait for a given state simply
    // goes on until the row exists.
    static std::optional<std::int64_t> earlierState(const std::string& bookId = kBookId) {
        const auto found = rows(bookId);
        return found.empty() ? std::nullopt : std::optional(found.front()->downloadState());
    }
    static std::string resumeFile(const std::string& bookId = kBookId) {
        return UtilBooksOnLocal::bookCacheDirectoryOfLocalWithBookId(bookId);
    }
    static std::string bookFolder(const std::string& bookId = kBookId) {
        return UtilBooksOnLocal::bookDirectoryOfLocalWithBookId(bookId);
    }
    static std::string package(const std::string& bookId = kBookId) {
        return bookfolder::entryInBooksFolder(bookId, ".zip");
    }
    // The book's transfer has received that many bytes (held by a gate).
    bool transferReached(std::int64_t bytes, const std::string& bookId = kBookId) {
        // The count must match exactly, which works because the gate stops the body there. The
        // last progress is not kept per book, so with two transfers this can be relied on only
        // before the second one starts.
        return eventually([&] {
            const auto progress = books->lastProgress();
            return earlierState(bookId) == DownloadTaskStateDuring && progress &&
                   progress->completedUnitCount == bytes;
        });
    }
    // Resume data of the book's package at `url` after `bytes` bytes, in the book's resume file.
    static void seedEarlierResume(const std::string& url, const std::string& content, std::size_t bytes) {
        // Writes the partial file first and then the resume data that points to it. The recorded
        // byte count has to match the partial's length, so both come from `bytes`, and
        // content.size() supplies the full length.
        const std::string folder = Sandbox::current().tmpPath() + "HttpDownloads";
        fs::create_directories(folder);
        const std::string partial = folder + "/seeded-earlier";
        fileio::writeFileAtomically(partial, std::string_view(content).substr(0, bytes), 0644);
        // The book's cache folder may not exist yet, as no transfer has run for it in these tests.
        fs::create_directories(fs::path(resumeFile()).parent_path());
        Util_RecordOfKindsDownload::writeResumeDataFile(
            resumeFile(), ResumeData{url, partial, static_cast<std::int64_t>(bytes), "\"v1\"",
                                     static_cast<std::int64_t>(content.size())}
                              .encode());
    }

    // Held by the fixture so that the delegate outlives the transfers a test starts.
    std::shared_ptr<RecordingBooksDelegate> books = std::make_shared<RecordingBooksDelegate>();
};

TEST_F(EarlierBookDownloadServiceTest, ABookIsDownloadedUnpackedAndRecordedWithItsFirstModule) {
    // The book row lists two modules, but only the first is expected as a downloaded unit at the
    // end.
    addBookRow(kBookId, kCode, "MODULE 1,MODULE 2");
    serveBook(kCode);
    start();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(books->calls(), (Calls{"location 21", "cached 21"}));
    EXPECT_EQ(books->lastRatio(), 1.0f);
    // A finished download leaves the unpacked folder and the unit record; its running row and the
    // zip are both gone.
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(exists(bookFolder()));
    EXPECT_FALSE(exists(package()));
    const auto units = ModelBookStoreUnitDownload::selectByProperty_propertyValue("bookId", kBookId);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units.front()->unitName(), "MODULE 1");
}

TEST_F(EarlierBookDownloadServiceTest, TheAddressRequestSendsThePreviewOrTheWholeBookWithTheUser) {
    struct Case {
        const char* name;
        std::int32_t userId;
        std::string mode;
        std::vector<std::string> keys;
        std::string sentMode;
    };
    // The preview request carries no user or device fields. The names are listed in alphabetical
    // order, the order in which the query is compared.
    const std::vector<std::string> preview = {"app_id", "id", "mode", "sign", "timestamp"};
    const Case cases[] = {
        {"signed out, whole book", 0, "all", preview, "preview"},
        {"signed in, preview", 5, "preview", preview, "preview"},
        {"signed in, whole book",
         5,
         "all",
         {"app_id", "device", "device_type", "id", "mode", "sign", "timestamp", "user_eid"},
         "all"},
    };
    // A 404 ends each case at the address step, so the request can be examined without a transfer
    // starting or a row being stored.
    server.on("GET", metaPath(kCode), Reply::withStatus(404));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A sign-in lasts into the following cases, which is why the signed-out case has to stand
        // first.
        if (c.userId != 0) {
            signInLocally(c.userId);
        }
        start(kBookId, kCode, c.mode);
        ASSERT_TRUE(waitForIdle());
        const auto request = server.lastRequest(metaPath(kCode));
        ASSERT_TRUE(request);
        std::vector<std::string> keys;
        for (const auto& [key, value] : request->query) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(request->queryValue("id"), kCode);
        EXPECT_EQ(request->queryValue("mode"), c.sentMode);
        // Here the reply itself was an error, so its code is passed on; a reply that merely lacks
        // an address gives "none" instead.
        EXPECT_EQ(books->calls().back(), "locationFailed 21 -1011");
        EXPECT_TRUE(rows().empty());
    }
    // The last request left on the server is that of the final case, the only one that sends
    // user_eid.
    EXPECT_EQ(server.lastRequest(metaPath(kCode))->queryValue("user_eid"), "5");
}

TEST_F(EarlierBookDownloadServiceTest, AnAddressThatIsNullBlankOrMissingFailsWithoutARow) {
    // A redirect that names no target at all.
    Reply missing = Reply::withStatus(302);
    // The text "null" and a target of blanks count as no address, just like a missing one. In each
    // case the reply was received, so the failure is told without an error.
    const std::pair<const char*, Reply> cases[] = {
        {"null", Reply::redirect("null")},
        {"blank", Reply::redirect("  ")},
        {"missing", missing},
        {"not a redirect", Reply::json(Value::object())},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        server.on("GET", metaPath(kCode), reply);
        start();
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(books->calls().back(), "locationFailed 21 none");
        EXPECT_TRUE(rows().empty());
    }
}

TEST_F(EarlierBookDownloadServiceTest,
       APauseIsRefusedFromNinetyEightPercentAndTheResumeContinuesFromItsByte) {
    ReplyGate gate;
    const std::string zip = bookZip(kCode);
    // The body stops after 2000 bytes, which keeps the transfer running for as long as the two
    // pauses need it.
    server.on("GET", packagePath(kCode), gate.holdBodyAfter(Reply::file(zip), 2000));
    server.on("GET", metaPath(kCode), Reply::redirect(packageUrl(kCode)));
    start();
    ASSERT_TRUE(transferReached(2000));

    DoneCounts refused;
    // The stored progress decides whether a pause is allowed, so it is set by hand. The held body
    // sends no further report that would overwrite it.
    service()->updateDownloadBookProgress_progress(kBookId, 0.98f);
    pause(packageUrl(kCode), refused);
    ASSERT_TRUE(eventually([&] { return refused.calls() == 1; }));
    EXPECT_EQ(refused.failures(), 1);
    // A refused pause leaves the row and the transfer as they were, so the next pause acts on the
    // same download.
    EXPECT_EQ(earlierState(), DownloadTaskStateDuring);

    DoneCounts paused;
    // 0.97 is just under the limit, so the same pause that was refused at 0.98 is now accepted.
    service()->updateDownloadBookProgress_progress(kBookId, 0.97f);
    pause(packageUrl(kCode), paused);
    ASSERT_TRUE(eventually([&] { return paused.calls() == 1; }));
    EXPECT_EQ(paused.successes(), 1);
    EXPECT_EQ(earlierState(), DownloadTaskStatePause);
    EXPECT_TRUE(exists(resumeFile()));

    // Opened before the resume, so that the continued transfer can run to its end.
    gate.open();
    DoneCounts resumed;
    resume(resumed);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(resumed.successes(), 1);
    // The first 2000 bytes are already on disk, so only the rest is asked for.
    EXPECT_EQ(server.lastRequest(packagePath(kCode))->header("Range"), "bytes=2000-");
    // "location 21" occurs once: the resume went on from its resume data without announcing an
    // address again.
    EXPECT_EQ(books->calls(), (Calls{"location 21", "cached 21"}));
}

TEST_F(EarlierBookDownloadServiceTest, APauseOrResumeWithNothingToActOnAnswersAsItShould) {
    // No transfer: neither callback. No row: the resume fails.
    service()->insertDownloadRunningBookInfo_progress_location_state(kBookId, 0.5f, packageUrl(kCode),
                                                                     DownloadTaskStateDuring);
    // The row claims a running transfer although none exists, so the pause finds nothing to stop
    // and gives no answer at all.
    DoneCounts paused;
    pause(packageUrl(kCode), paused);
    DoneCounts resumed;
    resume(resumed, "other");
    // Once the queues are idle no callback can still be on its way, so a count of 0 is final.
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(paused.calls(), 0);
    EXPECT_EQ(resumed.failures(), 1);
    EXPECT_EQ(earlierState(), DownloadTaskStateDuring);
}

TEST_F(EarlierBookDownloadServiceTest, PauseAllPausesOnlyTheBookWhoseRowComesFirst) {
    ReplyGate gate;
    for (const std::string code : {"7A1", "7A2"}) {
        server.on("GET", packagePath(code), gate.holdBodyAfter(Reply::file(bookZip(code)), 2000));
        server.on("GET", metaPath(code), Reply::redirect(packageUrl(code)));
    }
    start("21", "7A1");
    // The first book has to be under way before the second starts, so that its row is stored
    // first.
    ASSERT_TRUE(transferReached(2000, "21"));
    start("22", "7A2");
    // Waits by state and by the number of transfers, because the recorded progress does not say
    // which book it belongs to.
    ASSERT_TRUE(eventually([&] { return earlierState("22") == DownloadTaskStateDuring; }));
    ASSERT_TRUE(eventually([&] { return runningTransfers() == 2; }));

    service()->pauseAllDownlaodProgress();
    // The resume file is written when the transfer has stopped, so both conditions together show
    // that the pause is complete.
    ASSERT_TRUE(eventually([&] { return exists(resumeFile("21")) && runningTransfers() == 1; }));
    // Pausing all leaves the book in the Resume state, while pausing a single book leaves it in
    // Pause.
    EXPECT_EQ(earlierState("21"), DownloadTaskStateResume);
    EXPECT_EQ(earlierState("22"), DownloadTaskStateDuring);
    // Lets the second transfer finish, so that it does not stay held when the test ends.
    gate.open();
}

TEST_F(EarlierBookDownloadServiceTest,
       AResumeReusesTheBooksPackageAddressWithItsQueryAndAsksAgainForAnother) {
    struct Case {
        const char* name;
        std::string stored;
        std::size_t addressRequests;
        std::string packageQuery;
    };
    serveBook(kCode);
    // The query does not keep a stored address from being recognised as the book's package, and it
    // is sent along. An address with a different path is dropped and the server is asked for a new
    // one.
    const Case cases[] = {
        {"the package with a query", packageUrl(kCode) + "?t=9", 0, "t=9"},
        {"another address", server.url("/elsewhere/7A1.zip"), 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's list of requests grows across the cases, so only the difference counts.
        const std::size_t asked = server.requestsTo(metaPath(kCode)).size();
        service()->insertDownloadRunningBookInfo_progress_location_state(kBookId, 0.3f, c.stored,
                                                                         DownloadTaskStatePause);
        DoneCounts resumed;
        resume(resumed);
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(resumed.successes(), 1);
        EXPECT_EQ(server.requestsTo(metaPath(kCode)).size() - asked, c.addressRequests);
        if (c.addressRequests != 0) {
            // Nobody is signed in here, so the repeated address request is for the preview.
            EXPECT_EQ(server.lastRequest(metaPath(kCode))->queryValue("mode"), "preview");
        }
        EXPECT_EQ(server.lastRequest(packagePath(kCode))->rawQuery, c.packageQuery);
        EXPECT_EQ(books->calls().back(), "cached 21");
        // The row is gone after completion, so the next case inserts its own instead of meeting a
        // leftover.
        EXPECT_TRUE(rows().empty());
    }
}

// A held extraction keeps the book unpacking while the test acts.
class HeldExtraction {
  public:
    HeldExtraction() {
        auto held = DispatchQueue::createSerial("held-extraction");
        // The first job on the serial queue waits for the promise, so an extraction queued after
        // it cannot begin. The job holds a shared_future of its own, which stays valid even if
        // this object is gone before it wakes.
        held->async([released = release_.get_future().share()] { released.wait(); });
        PackageUnpacker::shared()->setExtractionQueue(held);
    }
    // Releases the queue even when a failed assertion leaves the test early; otherwise the waiting
    // job would block for good.
    ~HeldExtraction() { open(); }
    void open() {
        // A promise can be set only once and a second set_value throws. The test and the
        // destructor both call open(), so the flag lets only the first through.
        if (!opened_) {
            opened_ = true;
            release_.set_value();
        }
    }

  private:
    std::promise<void> release_;
    bool opened_ = false;
};

TEST_F(EarlierBookDownloadServiceTest, WhileABookUnpacksPauseIsRefusedAndPauseAllLeavesIt) {
    addBookRow(kBookId, kCode, "MODULE 1");
    serveBook(kCode);
    HeldExtraction held;
    start();
    // The zip in its place means the transfer is over, and the held queue keeps the book at the
    // unpacking step.
    ASSERT_TRUE(eventually([&] { return exists(package()); }));
    DoneCounts paused;
    pause(packageUrl(kCode), paused);
    // Called while the single pause may still be unanswered; neither may move the book out of its
    // unpacking state.
    service()->pauseAllDownlaodProgress();
    ASSERT_TRUE(eventually([&] { return paused.calls() == 1; }));
    EXPECT_EQ(paused.failures(), 1);
    EXPECT_EQ(earlierState(), DownloadTaskStateUnZip);

    held.open();
    ASSERT_TRUE(waitForIdle());
    // The refused pauses left no trace: the book completes with the same two calls as an
    // undisturbed download.
    EXPECT_EQ(books->calls(), (Calls{"location 21", "cached 21"}));
    EXPECT_TRUE(exists(bookFolder()));
    EXPECT_TRUE(rows().empty());
}

TEST_F(EarlierBookDownloadServiceTest, ABookMarkedForDeletionWhenItsUnpackingEndsIsDeletedSilently) {
    addBookRow(kBookId, kCode, "MODULE 1");
    serveBook(kCode);
    HeldExtraction held;
    start();
    ASSERT_TRUE(eventually([&] { return exists(package()); }));
    // The mark is set while the extraction is held, so the service meets it only when the
    // unpacking ends.
    for (const auto& row : rows()) {
        row->updateByProperty_propertyValue("isWillDelete", true);
    }
    held.open();
    ASSERT_TRUE(waitForIdle());
    // No "cached" and no "failed" call follows. The row, the folder, the zip and the resume file
    // are removed without telling the delegate.
    EXPECT_EQ(books->calls(), (Calls{"location 21"}));
    EXPECT_TRUE(rows().empty());
    for (const auto& path : {bookFolder(), package(), resumeFile()}) {
        EXPECT_FALSE(exists(path)) << path;
    }
}

TEST_F(EarlierBookDownloadServiceTest, EveryFailedTransferOrPackageEndsOnceInStateTenWithNothingLeft) {
    const std::string zip = bookZip(kCode);
    // The first case fails in the transfer. In the other two the transfer succeeds and the
    // unpacking fails, since the shortened zip is served as a complete file.
    const std::pair<const char*, Reply> cases[] = {
        {"package not found", Reply::withStatus(404)},
        {"not an archive", Reply::file("garbage, not a zip")},
        {"an archive cut short", Reply::file(zip.substr(0, zip.size() / 2))},
    };
    for (const auto& [name, package] : cases) {
        SCOPED_TRACE(name);
        const std::size_t before = books->calls().size();
        serveBook(kCode, package);
        start();
        ASSERT_TRUE(waitForIdle());
        const Calls calls = books->calls();
        // One call for the address and one for the failure, so a failure told twice would be
        // noticed here.
        ASSERT_EQ(calls.size() - before, 2u);
        // rfind with position 0 tests for a prefix. The code after it is left open because it
        // depends on what went wrong.
        EXPECT_EQ(calls.back().rfind("failed 21 ", 0), 0u) << calls.back();
        EXPECT_EQ(earlierState(), DownloadTaskStateFailed);
        // Needs this->, as the loop's own `package`, the reply, hides the member function of the
        // same name.
        for (const auto& path : {bookFolder(), this->package(), resumeFile()}) {
            EXPECT_FALSE(exists(path)) << path;
        }
        // Called between the cases because each of them starts the same book again.
        service()->downloadDoneWithBook(kBookId);
    }
}

TEST_F(EarlierBookDownloadServiceTest, ADroppedConnectionKeepsTheBookAndTheResumeContinuesFromItsByte) {
    const std::string zip = bookZip(kCode);
    Reply dropped = Reply::file(zip);
    // The connection breaks after 2000 bytes of a longer body, which leaves a usable beginning to
    // continue from.
    dropped.cutOffAfter = 2000;
    serveBook(kCode, dropped);
    start();
    ASSERT_TRUE(waitForIdle());
    // A drop that can be resumed is not a failure: the delegate hears nothing, the row stays in
    // During and the resume file is written.
    EXPECT_EQ(books->calls(), (Calls{"location 21"}));
    EXPECT_EQ(earlierState(), DownloadTaskStateDuring);
    ASSERT_TRUE(exists(resumeFile()));

    serveBook(kCode);
    DoneCounts resumed;
    resume(resumed);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(server.lastRequest(packagePath(kCode))->header("Range"), "bytes=2000-");
    EXPECT_EQ(books->calls().back(), "cached 21");
}

TEST_F(EarlierBookDownloadServiceTest, ABookIdThatCannotNameAFolderIsRefusedLikeAMissingAddress) {
    serveBook(kCode);
    // ".." would make the book's folder point at the parent of the books folder, so the id is
    // turned down before a request is sent or a row stored.
    start("..");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(books->calls(), (Calls{"locationFailed .. none"}));
    EXPECT_TRUE(server.requestsTo(metaPath(kCode)).empty());
    EXPECT_TRUE(rows("..").empty());
}

TEST_F(EarlierBookDownloadServiceTest, APauseFindsATransferResumedFromAnOlderAddress) {
    const std::string zip = bookZip(kCode);
    ReplyGate gate;
    // Holds after 1000 bytes of this reply. Together with the 1000 seeded bytes the progress
    // reaches 2000, since the completed count includes what was there before.
    server.on("GET", packagePath(kCode), gate.holdBodyAfter(Reply::file(zip), 1000));
    const std::string older = server.url("/older/7A1.zip");
    service()->insertDownloadRunningBookInfo_progress_location_state(kBookId, 0.1f, older,
                                                                     DownloadTaskStatePause);
    // The resume data names the current package address while the row still holds the older one,
    // and the transfer runs at the address in the resume data.
    seedEarlierResume(packageUrl(kCode), zip, 1000);
    DoneCounts resumed;
    resume(resumed);
    ASSERT_TRUE(transferReached(2000));

    DoneCounts paused;
    // Asks with the row's address, which is not the one being transferred. The pause has to find
    // the transfer by its book.
    pause(older, paused);
    ASSERT_TRUE(eventually([&] { return paused.calls() == 1; }));
    EXPECT_EQ(paused.successes(), 1);
    EXPECT_EQ(earlierState(), DownloadTaskStatePause);
    gate.open();
}

// A report of no total yet (a body sent without its length) is below its completed count and
// changes nothing; the book still arrives whole. An empty package reports 0 of 0 as ratio 0.
TEST_F(EarlierBookDownloadServiceTest, AProgressWithoutATotalChangesNothingAndATotalOfZeroGivesRatioZero) {
    addBookRow(kBookId, kCode, "MODULE 1");
    // Without a length the total is unknown while the body arrives in pieces, so reports come in
    // that have no usable total.
    Reply unsized = Reply::file(bookZip(kCode));
    unsized.withoutLength = true;
    unsized.chunkSize = 1000;  // reports while it arrives
    unsized.chunkInterval = 0.05;
    serveBook(kCode, unsized);
    start();
    ASSERT_TRUE(waitForIdle());
    // Guards the check that follows: more than 3000 bytes in chunks of 1000 means at least four
    // pieces, so there was progress to report and it was held back.
    ASSERT_GT(bookZip(kCode).size(), 3000u);  // several chunks
    EXPECT_FALSE(books->lastProgress());
    EXPECT_EQ(books->calls(), (Calls{"location 21", "cached 21"}));

    // The total is known here and is 0. The ratio has to be set to 0 without dividing, and the
    // empty file then fails because it is not an archive.
    serveBook(kCode, Reply::file(""));
    start();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(books->lastProgress());
    EXPECT_EQ(books->lastProgress()->totalUnitCount, 0);
    EXPECT_EQ(books->lastRatio(), 0.0f);
    EXPECT_EQ(books->calls().back().rfind("failed 21 ", 0), 0u) << books->calls().back();
}

// The connection drops before a byte arrived: nothing to resume, so the resume file of the
// pause before stays as it was and the download keeps its state for a later resume.
TEST_F(EarlierBookDownloadServiceTest, ADroppedConnectionWithoutResumeDataKeepsTheStateAndTheResumeFile) {
    const std::string zip = bookZip(kCode);
    service()->insertDownloadRunningBookInfo_progress_location_state(kBookId, 0.1f, packageUrl(kCode),
                                                                     DownloadTaskStatePause);
    // Stands for an earlier pause after 1000 bytes, whose resume file must survive the failed
    // attempt below.
    seedEarlierResume(packageUrl(kCode), zip, 1000);
    const auto paused = fileio::readFile(resumeFile());
    Reply dropped = Reply::file(zip);
    // The connection breaks before the first byte, so the transfer ends without resume data of its
    // own.
    dropped.cutOffAfter = 0;
    server.on("GET", packagePath(kCode), dropped);
    // Starts the transfer directly with empty resume data. No address is requested, which is why
    // not even a "location" call is expected.
    service()->requestDownLoadBookWithLocation_bookId_parameters_resumeData(packageUrl(kCode), kBookId,
                                                                            nullptr, {});
    ASSERT_TRUE(waitForIdle());
    // The row was stored as Pause; the new attempt moved it to During, and the drop leaves it
    // there.
    EXPECT_EQ(earlierState(), DownloadTaskStateDuring);
    EXPECT_TRUE(books->calls().empty());
    // Compared byte for byte, because writing the empty resume data of the drop would destroy the
    // only means of continuing.
    EXPECT_EQ(fileio::readFile(resumeFile()), paused);

    serveBook(kCode);
    DoneCounts resumed;
    resume(resumed);
    ASSERT_TRUE(waitForIdle());
    // The range starts at the seeded 1000 bytes, so the later resume used the file that was kept.
    EXPECT_EQ(server.lastRequest(packagePath(kCode))->header("Range"), "bytes=1000-");
    EXPECT_EQ(books->calls().back(), "cached 21");
}

}  // namespace
}  // namespace parlivo::testing
