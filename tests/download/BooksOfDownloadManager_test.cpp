/*
 * Drives the book download manager against a test server, from the request for a package address
 * through transfer, unpacking and recording, and checks what is left in the tables, on disk and in
 * the recorded delegate calls. The tests seed rows or resume files, call the manager, wait for it
 * to go idle and then compare. Where a test must act in mid-transfer, a gate holds the reply body
 * after a given number of bytes; the test waits for that count with transferReached(), acts, and
 * opens the gate.
 */
#include <atomic>
#include <filesystem>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/ModelBookStoreDownloadRecord.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "library/ModelBookStoreUser.h"
#include "platform/core/FileIo.h"
#include "tests/support/FullDisk.h"
#include "tests/support/packages/DownloadTest.h"
#include "tests/support/screens/Alerts.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// A zip archive holding nothing: only its end record.
const std::string kEmptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');

// A zip keeps its directory and end record at the end, so the first half of one is a file that
// arrives whole but cannot be unpacked.
std::string halfOf(const std::string& bytes) {
    return bytes.substr(0, bytes.size() / 2);
}

// Which callback of a pause or resume ran.
struct Answer {
    // Atomic, since a test may poll the counters while the manager is still at work.
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    std::string text() const {
        // A success hides a failure here: with one of each the text is still success.
        return successes + failures == 0 ? "none" : successes > 0 ? "success" : "fail";
    }
};

class BooksOfDownloadManagerTest : public DownloadTest {
  protected:
    // Takes the bare book code and adds the prefix, while resume() takes the whole identity so
    // that a test can also pass one of a module. Both keep a reference to the answer in their
    // callbacks, so it must outlive the manager's work on the call.
    void pause(const std::string& code, Answer& answer) {
        manager()->pauseDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(
            "book_" + code, [&] { ++answer.successes; }, [&] { ++answer.failures; });
    }
    void resume(const std::string& identity, Answer& answer) {
        manager()->resumeDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(
            identity, [&] { ++answer.successes; }, [&] { ++answer.failures; });
    }
    // Waits until the transfer of the book has received that many bytes (held by a gate).
    bool transferReached(const std::string& code, std::int64_t bytes) {
        // The count must match exactly, so this suits a transfer held at that very byte and could
        // miss one that runs on. The state is checked too, since the last progress alone could be
        // left from a transfer that has stopped.
        return eventually([&] {
            const auto progress = delegate->lastProgress();
            return stateOf(code) == DownloadTaskStateDuring && progress &&
                   progress->completedUnitCount == bytes;
        });
    }
};

TEST_F(BooksOfDownloadManagerTest, ABookIsDownloadedUnpackedAndRecorded) {
    addBookRow("id-7A1", "7A1", "MODULE 1,MODULE 2");
    addShelfRow(0, "id-7A1", "7A1");
    serveBook("7A1");
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    ASSERT_TRUE(waitForIdle());

    EXPECT_EQ(delegate->calls(), (Calls{"location book_7A1", "cached book_7A1"}));
    EXPECT_GT(delegate->progressReports(), 0);
    EXPECT_EQ(server.lastRequest(metaPath("7A1"))->queryValue("mode"), "preview");
    // A finished download leaves no row: its traces are the unpacked folder and the records below,
    // while the zip and the partial file are gone.
    EXPECT_FALSE(row("7A1"));
    EXPECT_FALSE(fs::is_empty(folderOf("7A1")));
    EXPECT_FALSE(exists(zipOf("7A1")));
    EXPECT_FALSE(exists(tempOf("7A1")));
    EXPECT_EQ(partialDownloads(), 0u);
    const auto history = ModelBookStoreUnitDownload::all();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]->bookId(), "id-7A1");
    // The book row lists two modules and the history takes the first, so "MODULE 1,MODULE 2" gives
    // "MODULE 1".
    EXPECT_EQ(history[0]->unitName(), "MODULE 1");
    EXPECT_EQ(ModelBookRecordOfDownloadUnit::all().at(0)->moduleName(), "MODULE 1");
    EXPECT_EQ(ModelBookStoreDownloadRecord::all().at(0)->moduleName(), "MODULE 1");
    EXPECT_EQ(Util_RecordOfKindsDownload::bookOfUserStateInLocal("7A1"), ShelfBookCheckReady);
}

// Every module whose folder the package holds is on the device, so studying it asks for no
// download; a module the package lacks is not.
TEST_F(BooksOfDownloadManagerTest, ABookMarksTheModulesItsPackageHoldsAsOnTheDevice) {
    // Three modules are listed but the package built below has folders for the first two, so
    // "MODULE 3 - Unit 1" must get no record.
    addBookRow("id-7A1", "7A1", "MODULE 1 - Unit 1,MODULE 2 - Unit 2,MODULE 3 - Unit 1");
    addShelfRow(0, "id-7A1", "7A1");
    BookPackageBuilder book("7A1");
    book.covers(1).contentPages(4);
    book.module("MODULE 1", 1, 2).unit("Unit 1", 1, 2);
    book.module("MODULE 2", 3, 4).unit("Unit 2", 3, 4);
    book.moduleVersion("MODULE 1 - Unit 1", "1").moduleVersion("MODULE 2 - Unit 2", "1");
    serveBook("7A1", Reply::file(zipBytes(book)));
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    ASSERT_TRUE(waitForIdle());

    std::vector<std::string> present;
    for (const auto& row : ModelBookRecordOfDownloadUnit::all()) {
        EXPECT_EQ(row->bookId(), "id-7A1");
        present.push_back(row->moduleName());
    }
    EXPECT_EQ(present, (std::vector<std::string>{"MODULE 1 - Unit 1", "MODULE 2 - Unit 2"}));
    EXPECT_EQ(ModelBookStoreUnitDownload::all().size(),
              1u);  // one history row: the book, by its first module
}

// The server drops the connection half way: the book fails at once (the clock never moves past
// the idle limit), keeping what arrived, and the failed book's retry asks only for the rest.
TEST_F(BooksOfDownloadManagerTest, AConnectionDroppedMidBodyFailsAndTheRetryContinuesWithARange) {
    addBookRow("id-7A1", "7A1", "MODULE 1");
    const std::string content = bookZip("7A1");
    Reply cut = Reply::file(content);
    // The connection ends after 3000 bytes of the body, which is why the retry further down must
    // ask for bytes=3000-.
    cut.cutOffAfter = 3000;
    serveBook("7A1", cut);
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls(), (Calls{"location book_7A1", "failed book_7A1 -1005"}));
    EXPECT_EQ(stateOf("7A1"), DownloadTaskStateFailed);
    EXPECT_TRUE(exists(tempOf("7A1")));
    EXPECT_EQ(partialDownloads(), 1u);

    serveBook("7A1", Reply::file(content));
    manager()->reDownloadTheBookOfFailed_model("7A1", 1);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls(),
              (Calls{"location book_7A1", "failed book_7A1 -1005", "noRequest book_7A1", "cached book_7A1"}));
    EXPECT_EQ(server.lastRequest(packagePath("7A1"))->header("Range"), "bytes=3000-");
    // Still the single request of the first attempt: the retry went to the package directly, which
    // the delegate hears as noRequest instead of a second location.
    EXPECT_EQ(server.requestsTo(metaPath("7A1")).size(), 1u);
    EXPECT_FALSE(row("7A1"));
    EXPECT_EQ(partialDownloads(), 0u);
}

TEST_F(BooksOfDownloadManagerTest, NoAddressNoRow) {
    struct Case {
        const char* name;
        std::string code;
        std::optional<Reply> meta;  // none: the server is not asked
        std::string call;
    };
    const Case cases[] = {
        {"clock refused", "A", Reply::withStatus(440), "locationFailed book_A 440"},
        {"not found", "B", Reply::withStatus(404), "locationFailed book_B 404"},
        {"empty Location", "C", Reply::redirect(""), "locationFailed book_C none"},
        {"Location null", "D", Reply::redirect("null"), "locationFailed book_D none"},
        {"not a redirect", "E", Reply::json(Value::object()), "locationFailed book_E none"},
        {"a code that is no file name", "a/..", std::nullopt, "locationFailed book_a/.. none"},
        {"an empty code", "", std::nullopt, "locationFailed book_ none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's log and the delegate's calls pile up over the cases, so requests are
        // counted from here and just the last call is compared.
        const std::size_t requestsBefore = server.requests().size();
        if (c.meta) {
            server.on("GET", metaPath(c.code), *c.meta);
        }
        manager()->requestDownloadTheBookUrl_model(c.code, 1);
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(delegate->calls().back(), c.call);
        // A case with a reply costs one request, the address query, and no transfer after it; the
        // two codes refused beforehand cost none.
        EXPECT_EQ(server.requests().size(), requestsBefore + (c.meta ? 1 : 0));
    }
    EXPECT_TRUE(RecordOfModelKindsDownload::all().empty());
    EXPECT_FALSE(exists(folderOf("A")));
    EXPECT_FALSE(exists(folderOf("B")));
}

// A download started on a full disk has no row to follow it: it fails at once, with no
// transfer, instead of telling the address as if it ran; with room again it goes.
TEST_F(BooksOfDownloadManagerTest, ADownloadStartedOnAFullDiskFailsAtOnce) {
    serveBook("7A1");
    {
        // The disk is full for the life of this object, so the wait belongs inside the block:
        // outside it the manager could find room again before it had tried to write.
        const FullDisk full;
        manager()->requestDownloadTheBookUrl_model("7A1", 1);
        ASSERT_TRUE(waitForIdle());
    }
    EXPECT_EQ(delegate->calls(), (Calls{"failed book_7A1 none"}));
    EXPECT_TRUE(server.requestsTo(packagePath("7A1")).empty());
    EXPECT_FALSE(row("7A1"));

    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls().back(), "cached book_7A1");
    EXPECT_FALSE(fs::is_empty(folderOf("7A1")));
}

TEST_F(BooksOfDownloadManagerTest, EveryTransferOrUnpackingFailureEndsInStateTenWithNothingLeft) {
    struct Case {
        const char* name;
        Reply package;
        std::string call;
    };
    Reply gone = Reply::withStatus(404);
    const Case cases[] = {
        {"package not found", gone, "failed book_7A1 404"},
        {"not an archive", Reply::file("garbage, not a zip"), "failed book_7A1 none"},
        {"an empty archive", Reply::file(kEmptyZip), "failed book_7A1 none"},
        {"an archive cut short", Reply::file(halfOf(bookZip("7A1"))), "failed book_7A1 none"},
    };
    addBookRow("id-7A1", "7A1", "MODULE 1");
    // From the second case on, the start meets the failed row of the case before. Its address is
    // empty, so the manager has nothing to reuse and asks the server for a new one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveBook("7A1", c.package);
        manager()->requestDownloadTheBookUrl_model("7A1", 1);
        ASSERT_TRUE(waitForIdle());
        // The 404 comes with its status as the code, while the three bad archives arrive whole and
        // fail in unpacking, which has no code and reads none.
        EXPECT_EQ(delegate->calls().back(), c.call);
        ASSERT_TRUE(row("7A1"));
        EXPECT_EQ(stateOf("7A1"), DownloadTaskStateFailed);
        EXPECT_EQ(row("7A1")->onlineLocationUrl(), "");
        for (const auto& path : {folderOf("7A1"), zipOf("7A1"), tempOf("7A1")}) {
            EXPECT_FALSE(exists(path)) << path;
        }
    }
    // Loading it again asks for a new address and finishes.
    serveBook("7A1");
    manager()->reDownloadTheBookOfFailed_model("7A1", 1);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls().back(), "cached book_7A1");
    // Four failed rounds and this retry make five address requests: without a stored address or
    // resume data the retry cannot skip that step.
    EXPECT_EQ(server.requestsTo(metaPath("7A1")).size(), 5u);
}

TEST_F(BooksOfDownloadManagerTest, ATransferThatTimesOutFails) {
    ReplyGate neverReleased;
    serveBook("7A1", neverReleased.holdBodyAfter(Reply::file(bookZip("7A1")), 1000));
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    // The transfer must be running before the clock moves, or there would be no idle time to
    // exceed.
    ASSERT_TRUE(transferReached("7A1", 1000));
    clock().advance(11);  // past the transfer's ten idle seconds
    ASSERT_TRUE(eventually([&] { return stateOf("7A1") == DownloadTaskStateFailed; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls(), (Calls{"location book_7A1", "failed book_7A1 -1001"}));
    // A timeout throws the partial file away, unlike the dropped connection above, which keeps it
    // for a Range request.
    EXPECT_FALSE(exists(tempOf("7A1")));
    EXPECT_EQ(partialDownloads(), 0u);
}

TEST_F(BooksOfDownloadManagerTest, StartingUsesResumeDataOrAReusableAddressBeforeAskingForOne) {
    struct Case {
        const char* name;
        std::int64_t state;
        std::string storedUrl;  // "<package>" is the package host's address of the book
        bool resumeFile;
        bool restart;  // reDownloadTheBookOfFailed
        std::size_t metaRequests;
        Calls calls;
    };
    // The order of choice: a resume file wins, even beside a stored address that leads elsewhere;
    // next comes a stored address on the package host, with or without a query; otherwise the
    // server is asked. A restart that skips the asking adds a noRequest call, a plain start does
    // not.
    const Case cases[] = {
        {"resume data",
         DownloadTaskStatePause,
         "http://elsewhere/x.zip",
         true,
         false,
         0,
         {"cached book_7A1"}},
        {"the package address with a query",
         DownloadTaskStateResume,
         "<package>?t=1",
         false,
         false,
         0,
         {"cached book_7A1"}},
        {"another address",
         DownloadTaskStateResume,
         "http://127.0.0.1:1/images/7A1-all.zip",
         false,
         false,
         1,
         {"location book_7A1", "cached book_7A1"}},
        {"a failed row",
         DownloadTaskStateFailed,
         "",
         false,
         false,
         1,
         {"location book_7A1", "cached book_7A1"}},
        {"restart from resume data",
         DownloadTaskStateFailed,
         "",
         true,
         true,
         0,
         {"noRequest book_7A1", "cached book_7A1"}},
        {"restart from the package address",
         DownloadTaskStateFailed,
         "<package>",
         false,
         true,
         0,
         {"noRequest book_7A1", "cached book_7A1"}},
    };
    addBookRow("id-7A1", "7A1", "MODULE 1");
    const std::string content = serveBook("7A1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<RecordingDownloadDelegate>();
        manager()->setDelegate(delegate);
        // Without this the folder of the case before would satisfy the last check of the next one.
        fs::remove_all(folderOf("7A1"));
        // Requests add up across the cases, so a case is judged by the difference.
        const std::size_t metaBefore = server.requestsTo(metaPath("7A1")).size();
        // Puts the real address in place of the marker and keeps what follows it, so the second
        // case becomes the package address with ?t=1 behind it.
        const std::string url = c.storedUrl.starts_with("<package>")
                                    ? packageUrl("7A1") + c.storedUrl.substr(std::string("<package>").size())
                                    : c.storedUrl;
        seedDownload("7A1", c.state, url);
        if (c.resumeFile) {
            seedResumeFile("7A1", packageUrl("7A1"), content, 2500);
        }
        if (c.restart) {
            manager()->reDownloadTheBookOfFailed_model("7A1", 1);
        } else {
            manager()->requestDownloadTheBookUrl_model("7A1", 1);
        }
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(delegate->calls(), c.calls);
        EXPECT_EQ(server.requestsTo(metaPath("7A1")).size() - metaBefore, c.metaRequests);
        // A Range header shows that the transfer went on from the 2500 seeded bytes; the cases
        // without a resume file must load the package from the start.
        EXPECT_EQ(server.lastRequest(packagePath("7A1"))->header("Range").has_value(), c.resumeFile);
        EXPECT_FALSE(row("7A1"));
        EXPECT_FALSE(fs::is_empty(folderOf("7A1")));
    }
}

// Seeded row (no transfer running) x one event -> state, files, delegate calls, callback.
TEST_F(BooksOfDownloadManagerTest, TransitionsOfOneBook) {
    enum class Event { Pause, Resume, Delete, Clear };
    struct Case {
        const char* name;
        std::optional<std::int64_t> state;  // none: no row
        bool folder;
        Event event;
        std::optional<std::int64_t> after;  // none: the row is gone
        bool filesAfter;                    // resume file and zip still there
        Calls calls;
        std::string answer;
    };
    // While the row is Ending a pause is refused and a deletion is merely noted as DeletePending;
    // pausing such a pending deletion carries it out and counts as a success. With the book folder
    // already there, a pause fails and drops the row but leaves the files.
    const Case cases[] = {
        {"pause, no row", std::nullopt, false, Event::Pause, std::nullopt, false, {}, "fail"},
        {"pause while ending",
         DownloadTaskStateEnding,
         false,
         Event::Pause,
         DownloadTaskStateEnding,
         true,
         {},
         "fail"},
        {"pause, folder there", DownloadTaskStatePause, true, Event::Pause, std::nullopt, true, {}, "fail"},
        {"pause, nothing running",
         DownloadTaskStateDuring,
         false,
         Event::Pause,
         DownloadTaskStatePause,
         true,
         {},
         "success"},
        {"pause of a deletion",
         DownloadTaskStateDeletePending,
         false,
         Event::Pause,
         std::nullopt,
         false,
         {"deleted book_7A1"},
         "success"},
        {"delete while ending",
         DownloadTaskStateEnding,
         false,
         Event::Delete,
         DownloadTaskStateDeletePending,
         true,
         {},
         ""},
        {"delete",
         DownloadTaskStatePause,
         true,
         Event::Delete,
         std::nullopt,
         false,
         {"deleted book_7A1"},
         ""},
        {"delete, no row", std::nullopt, true, Event::Delete, std::nullopt, false, {"deleted book_7A1"}, ""},
        {"clear",
         DownloadTaskStatePause,
         true,
         Event::Clear,
         DownloadTaskStateCleared,
         false,
         {"cleared book_7A1"},
         ""},
        {"resume, no row", std::nullopt, false, Event::Resume, std::nullopt, false, {}, "fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<RecordingDownloadDelegate>();
        manager()->setDelegate(delegate);
        // Rows and the book folder are reset here, but the resume file and zip are not: a case
        // that leaves them is followed by one that seeds them anew. A new case without a row must
        // fit into that order.
        RecordOfModelKindsDownload::deleteAll();
        ModelBookStoreUser::deleteAll();
        ModelBookStoreShare::deleteAll();
        fs::remove_all(folderOf("7A1"));
        addShelfRow(0, "id-7A1", "7A1");
        addBookRow("id-7A1", "7A1", "MODULE 1");
        if (c.state) {
            seedDownload("7A1", *c.state, packageUrl("7A1"));
            // Stands for 50 of 100 bytes received; the content does not matter, as no case here
            // goes on to a transfer.
            seedResumeFile("7A1", packageUrl("7A1"), std::string(100, 'z'), 50);
            seedZip("7A1");
        }
        if (c.folder) {
            seedBookFolder("7A1");
        }
        Answer answer;
        switch (c.event) {
            case Event::Pause:
                pause("7A1", answer);
                break;
            case Event::Resume:
                resume("book_7A1", answer);
                break;
            case Event::Delete:
                manager()->deleteTheDownloadingTask("7A1");
                break;
            case Event::Clear:
                manager()->clearTheDataOfTask("book_7A1");
                break;
        }
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(stateOf("7A1"), c.after);
        EXPECT_EQ(exists(tempOf("7A1")), c.filesAfter);
        EXPECT_EQ(exists(zipOf("7A1")), c.filesAfter);
        EXPECT_EQ(delegate->calls(), c.calls);
        if (!c.answer.empty()) {
            EXPECT_EQ(answer.text(), c.answer);
        }
        // A completed deletion also takes the shelf entry and the folder. The case deleted while
        // ending is left out, since its row is still there as DeletePending.
        if (c.event == Event::Delete && !c.after) {
            EXPECT_TRUE(ModelBookStoreUser::all().empty());
            EXPECT_FALSE(exists(folderOf("7A1")));
            EXPECT_EQ(partialDownloads(), 0u);
        }
    }
    // A module identity is not this manager's: neither callback.
    Util_RecordOfKindsDownload::insertRecordOfDownloadWithResouce_identity("u", "module__7A1__M1");
    // The row just inserted matters: a resume without a row answers fail, so the none expected
    // here comes from the identity and not from a missing row.
    Answer moduleAnswer;
    resume("module__7A1__M1", moduleAnswer);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(moduleAnswer.text(), "none");
    // Deleting with an empty code touches nothing.
    seedBookFolder("7A1");
    manager()->deleteTheDownloadingTask("");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(exists(folderOf("7A1")));
}

TEST_F(BooksOfDownloadManagerTest, OneFlightPerDownload) {
    addBookRow("id-7A1", "7A1", "MODULE 1");
    ReplyGate gate;
    const std::string content = bookZip("7A1");
    serveBook("7A1", gate.holdBodyAfter(Reply::file(content), 2000));
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    // Asked again at once, without waiting for the first request to get its address, and three
    // times more below while the transfer runs. The counts at the end show one address request and
    // one transfer for the five calls.
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    ASSERT_TRUE(transferReached("7A1", 2000));
    Answer answer;
    resume("book_7A1", answer);
    manager()->reDownloadTheBookOfFailed_model("7A1", 1);
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    gate.open();
    ASSERT_TRUE(waitForIdle());
    // A resume of a running transfer is ignored rather than refused, so neither callback runs.
    EXPECT_EQ(answer.text(), "none");
    EXPECT_EQ(delegate->calls(), (Calls{"location book_7A1", "cached book_7A1"}));
    EXPECT_EQ(server.requestsTo(metaPath("7A1")).size(), 1u);
    EXPECT_EQ(server.requestsTo(packagePath("7A1")).size(), 1u);
}

TEST_F(BooksOfDownloadManagerTest, APauseSucceedsWithItsResumeDataOnDiskAndAQuickResumeGoesOn) {
    addBookRow("id-7A1", "7A1", "MODULE 1");
    ReplyGate gate;
    const std::string content = bookZip("7A1");
    serveBook("7A1", gate.holdBodyAfter(Reply::file(content), 2000));
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    ASSERT_TRUE(transferReached("7A1", 2000));

    std::atomic<bool> fileThere{false};
    Answer paused;
    manager()->pauseDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(
        "book_7A1",
        [&] {
            // Looked at inside the callback because the file must be there by the time success is
            // told; at the end of the test it has been used up.
            fileThere = exists(tempOf("7A1"));
            ++paused.successes;
        },
        [&] { ++paused.failures; });
    Answer resumed;
    resume("book_7A1", resumed);  // at once, before the pause has ended
    // The held body goes on only once the pause is through, so the first transfer cannot
    // finish before it is stopped.
    ASSERT_TRUE(eventually([&] { return paused.successes + paused.failures > 0; }));
    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(paused.text(), "success");
    EXPECT_TRUE(fileThere);
    EXPECT_EQ(resumed.text(), "success");
    // The pause and resume leave no trace in the delegate's calls, and the second transfer starts
    // at byte 2000, where the first was held.
    EXPECT_EQ(delegate->calls(), (Calls{"location book_7A1", "cached book_7A1"}));
    EXPECT_EQ(server.lastRequest(packagePath("7A1"))->header("Range"), "bytes=2000-");
    EXPECT_EQ(partialDownloads(), 0u);
}

// The row's address was replaced after the resume data were written: the transfer resumed
// from those data still belongs to the download, so a pause or a pause-all stops it and keeps
// its resume data instead of letting it run on unseen.
TEST_F(BooksOfDownloadManagerTest, AStopFindsATransferResumedFromAnEarlierAddress) {
    struct Case {
        const char* name;
        bool all;
        std::int64_t after;
    };
    addBookRow("id-7A1", "7A1", "MODULE 1");
    const std::string content = bookZip("7A1");
    // A pause leaves the row at Pause, a pause-all at Resume; the resume data are kept either way.
    for (const auto& c :
         {Case{"pause", false, DownloadTaskStatePause}, Case{"pause-all", true, DownloadTaskStateResume}}) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<RecordingDownloadDelegate>();
        manager()->setDelegate(delegate);
        ReplyGate gate;
        // The gate counts the bytes of this reply: 1000 of them on top of the 2000 seeded below
        // make the 3000 that transferReached() waits for, and the bytes=3000- of the last resume.
        serveBook("7A1", gate.holdBodyAfter(Reply::file(content), 1000));
        seedDownload("7A1", DownloadTaskStatePause, packageUrl("7A1"));
        seedResumeFile("7A1", packageUrl("7A1"), content, 2000);
        // Writes a new address under the same identity, while the resume file still names the old
        // one.
        Util_RecordOfKindsDownload::insertRecordOfDownloadWithResouce_identity(
            server.url("/images/7A1-renewed.zip"), "book_7A1");
        Answer resumed;
        resume("book_7A1", resumed);
        ASSERT_TRUE(transferReached("7A1", 3000));

        Answer paused;
        if (c.all) {
            // This call takes no callbacks, so both cases wait for pendingSteps() to reach zero
            // instead of for an answer.
            manager()->pauseAllDownloadTask();
        } else {
            pause("7A1", paused);
        }
        // Released only once the stop is through, so the transfer cannot finish before it.
        ASSERT_TRUE(eventually([&] { return manager()->pendingSteps() == 0; }));
        gate.open();
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(paused.text(), c.all ? "none" : "success");
        EXPECT_EQ(stateOf("7A1"), c.after);
        EXPECT_TRUE(exists(tempOf("7A1")));
        EXPECT_FALSE(exists(folderOf("7A1")));
        EXPECT_TRUE(delegate->calls().empty());

        serveBook("7A1", Reply::file(content));
        resume("book_7A1", resumed);
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(server.lastRequest(packagePath("7A1"))->header("Range"), "bytes=3000-");
        EXPECT_EQ(delegate->calls(), (Calls{"cached book_7A1"}));
        EXPECT_EQ(partialDownloads(), 0u);
        // The renewed address was not asked by either transfer: the resume data decide where the
        // bytes come from.
        EXPECT_TRUE(server.requestsTo("/images/7A1-renewed.zip").empty());
        // The second case expects no folder after its stop, so the one just unpacked has to go.
        fs::remove_all(folderOf("7A1"));
    }
}

TEST_F(BooksOfDownloadManagerTest, ResumeDataOfADownloadClearedOrDeletedMeanwhileAreDropped) {
    for (const bool deleteIt : {false, true}) {
        SCOPED_TRACE(deleteIt ? "deleted" : "cleared");
        delegate = std::make_shared<RecordingDownloadDelegate>();
        manager()->setDelegate(delegate);
        ReplyGate gate;
        serveBook("7A1", gate.holdBodyAfter(Reply::file(bookZip("7A1")), 2000));
        manager()->requestDownloadTheBookUrl_model("7A1", 1);
        ASSERT_TRUE(transferReached("7A1", 2000));
        Answer paused;
        // No wait between this and the next call: the clear or deletion comes while the pause may
        // still be writing its resume data, which must not outlive it.
        pause("7A1", paused);
        if (deleteIt) {
            manager()->deleteTheDownloadingTask("7A1");
        } else {
            manager()->clearTheDataOfTask("book_7A1");
        }
        gate.open();
        ASSERT_TRUE(waitForIdle());
        EXPECT_FALSE(exists(tempOf("7A1")));
        EXPECT_EQ(partialDownloads(), 0u);
        // After the clear the row stands at Pause, not at Cleared as when nothing was running;
        // after the deletion there is none.
        EXPECT_EQ(stateOf("7A1"),
                  deleteIt ? std::nullopt : std::optional<std::int64_t>(DownloadTaskStatePause));
        // The cleared round leaves its row behind, and the deleted round would otherwise meet it
        // when it starts.
        RecordOfModelKindsDownload::deleteAll();
    }
}

TEST_F(BooksOfDownloadManagerTest, DeletingARunningDownloadStopsItAndLeavesNothing) {
    addBookRow("id-7A1", "7A1", "MODULE 1");
    addShelfRow(0, "id-7A1", "7A1");
    ReplyGate gate;
    serveBook("7A1", gate.holdBodyAfter(Reply::file(bookZip("7A1")), 2000));
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    ASSERT_TRUE(transferReached("7A1", 2000));
    // The body is still held here, so the deletion meets a running transfer; opening the gate
    // afterwards must not bring a cached call.
    manager()->deleteTheDownloadingTask("7A1");
    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls(), (Calls{"location book_7A1", "deleted book_7A1"}));
    EXPECT_FALSE(row("7A1"));
    EXPECT_FALSE(exists(tempOf("7A1")));
    EXPECT_FALSE(exists(folderOf("7A1")));
    EXPECT_EQ(partialDownloads(), 0u);
    EXPECT_TRUE(ModelBookStoreUser::all().empty());
}

TEST_F(BooksOfDownloadManagerTest, ClearingAsksFirst) {
    seedDownload("7A1", DownloadTaskStatePause, packageUrl("7A1"));
    seedResumeFile("7A1", packageUrl("7A1"), std::string(100, 'z'), 50);
    // The first answer, no, must change nothing, and the second, yes, clears: the single cleared
    // call after both rounds shows it. One alert in the second round means the first was closed by
    // its button.
    for (const char* answer : {"否", "是"}) {
        manager()->pauseTheTaskToClearCaches("book_7A1");
        ASSERT_TRUE(waitForIdle());
        ASSERT_EQ(alertsShown(), 1u);
        EXPECT_EQ(alertTitle(), "确定删除当前未下载完的数据包吗？");
        pressAlertButton(answer);
        ASSERT_TRUE(waitForIdle());
    }
    EXPECT_EQ(delegate->calls(), (Calls{"cleared book_7A1"}));
    EXPECT_EQ(stateOf("7A1"), DownloadTaskStateCleared);
    EXPECT_FALSE(exists(tempOf("7A1")));
    EXPECT_EQ(partialDownloads(), 0u);
}

// No book row is added here, so the history has no module name to take and stays empty, yet the
// download row is closed and the package counts as present.
TEST_F(BooksOfDownloadManagerTest, AFinishedBookWithoutItsBookRowIsClosedAllTheSame) {
    serveBook("7A1");
    manager()->requestDownloadTheBookUrl_model("7A1", 1);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(delegate->calls(), (Calls{"location book_7A1", "cached book_7A1"}));
    EXPECT_FALSE(row("7A1"));
    EXPECT_TRUE(ModelBookStoreUnitDownload::all().empty());
    EXPECT_EQ(Util_RecordOfKindsDownload::bookStateInLocal("7A1"), BookPackageStatePresent);
}

}  // namespace
}  // namespace parlivo::testing
