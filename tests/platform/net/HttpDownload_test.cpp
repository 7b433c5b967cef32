/*
 * Downloads files from a fixture server and checks that what reaches the caller is byte for byte
 * the server's file, also after a cut connection, a pause, a lost network or a killed run. The
 * fixture's handlers write all they are told into a shared DownloadRecord; a test starts a
 * download, waits with finishes() and then reads the record. Interrupted downloads end with resume
 * data, which the tests pass to resume() or discard. Counting the files in the client's download
 * folder shows whether partial files are kept and removed when they should be.
 */
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/ResumeData.h"
#include "tests/platform/net/NetTestSupport.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

// Bytes that show any shift, repeat or truncation of the file.
std::string patternedFile(std::size_t size, unsigned seed = 1) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The factor 131 is odd, so a run of 256 bytes holds every value once, and i / 251 shifts
        // later runs so that they do not repeat the first. With seed 1, byte 0 is 7 and byte 256
        // is 8. Another seed moves every byte: with seed 2, byte 0 is 14.
        content[i] = static_cast<char>((i * 131 + seed * 7 + i / 251) & 0xFF);
    }
    return content;
}

// What one download reported, filled from the transfer queue and the main thread.
struct DownloadRecord {
    // Guards all the fields below while handlers may still run. The tests read them without it
    // once finishes() has returned true.
    std::mutex mutex;
    std::vector<DownloadProgress> progress;
    bool progressOffTransferQueue = false;
    std::string copied;  // the finished file, copied by the destination step
    bool destinationCalled = false;
    bool destinationOnTransferQueue = false;
    bool completed = false;
    bool completionOnMain = false;
    std::optional<HttpError> error;
    std::string failingUrl;  // the task's address, as a failure hands it on
};

// Adds recorded downloads to the network fixture. The helpers use the fixture's current client, so
// a test that replaces the client has to do so before calling them.
class HttpDownloadTest : public NetTest {
  protected:
    // Builds handlers that share ownership of the record, so it lives as long as the client may
    // still call them. The queue is fetched here once, to let each handler tell which thread it
    // runs on.
    HttpClient::DownloadHandlers record(const std::shared_ptr<DownloadRecord>& record) {
        const auto queue = client->transferQueue();
        HttpClient::DownloadHandlers handlers;
        handlers.progress = [record, queue](const DownloadProgress& progress) {
            std::lock_guard lock(record->mutex);
            record->progress.push_back(progress);
            // The flag only ever gets set: one report from the wrong thread marks the whole
            // download, whatever later reports do.
            record->progressOffTransferQueue |= !queue->isCurrent();
        };
        handlers.destination = [record, queue](const std::string& path, const auto&) {
            std::lock_guard lock(record->mutex);
            record->destinationCalled = true;
            record->destinationOnTransferQueue = queue->isCurrent() && !MainLoop::main().isMainThread();
            // The content is read inside this step because the client's folder no longer holds the
            // file once the download is over. An unreadable file leaves the marker "<missing>",
            // which no expected content equals.
            record->copied = fileio::readFile(path).value_or("<missing>");
            return path;
        };
        handlers.completion = [record](const auto& task, const std::optional<HttpError>& error) {
            std::lock_guard lock(record->mutex);
            record->completed = true;
            // The task may be null, so its address is read only when there is one.
            record->failingUrl = task ? task->originalUrl() : "";
            record->completionOnMain = MainLoop::main().isMainThread();
            record->error = error;
        };
        return handlers;
    }

    // Starts a download and returns its record at once, possibly before anything has arrived.
    // Tests that pause, cancel or watch the transfer also get the task through the second
    // argument.
    std::shared_ptr<DownloadRecord> download(const std::string& path,
                                             std::shared_ptr<HttpTask>* task = nullptr) {
        auto result = std::make_shared<DownloadRecord>();
        auto started = client->download(server.url(path), record(result));
        if (task) {
            *task = started;
        }
        return result;
    }

    std::shared_ptr<DownloadRecord> resume(const Data& resumeData) {
        auto result = std::make_shared<DownloadRecord>();
        client->resumeDownload(resumeData, record(result));
        return result;
    }

    // Waits for the completion handler. That handler fills in the error and the flags under the
    // same lock in which it sets `completed`, so a true result means that all of them are in
    // place.
    bool finishes(const std::shared_ptr<DownloadRecord>& record) {
        return eventually([&] {
            std::lock_guard lock(record->mutex);
            return record->completed;
        });
    }

    // Counts every entry in the client's download folder. A folder that is not there yet counts as
    // empty; it has to be tested for first, because iterating over a missing folder throws.
    std::size_t filesInDownloadFolder() const {
        std::error_code ignored;
        const auto folder = Sandbox::current().tmpPath() + "HttpDownloads";
        return fs::exists(folder)
                   ? static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}))
                   : 0;
    }
};

// Follows an undisturbed download from start to end. The size is 3 MiB plus 17 bytes, so the last
// piece is not a round block, and a lost or repeated tail would change the content.
TEST_F(HttpDownloadTest, FileArrivesOnTransferQueueAndCompletionOnMain) {
    const std::string content = patternedFile(3 * 1024 * 1024 + 17);
    server.on("GET", "/packages/book.zip", Reply::file(content));
    std::shared_ptr<HttpTask> task;
    const auto result = download("/packages/book.zip", &task);
    // The download is listed as running from the moment it is started, before the first byte is
    // in.
    EXPECT_EQ(client->runningDownloads().size(), 1u);

    ASSERT_TRUE(finishes(result));
    EXPECT_FALSE(result->error);
    EXPECT_TRUE(result->completionOnMain);
    EXPECT_TRUE(result->destinationOnTransferQueue);
    EXPECT_FALSE(result->progressOffTransferQueue);
    EXPECT_EQ(result->copied, content);
    ASSERT_FALSE(result->progress.empty());
    // Starts at 1 because each report is compared with the one before it: the count may stand
    // still but must not go back, and the total stays the size of the file.
    for (std::size_t i = 1; i < result->progress.size(); ++i) {
        EXPECT_GE(result->progress[i].completedUnitCount, result->progress[i - 1].completedUnitCount);
        EXPECT_EQ(result->progress[i].totalUnitCount, static_cast<std::int64_t>(content.size()));
    }
    EXPECT_EQ(result->progress.back().completedUnitCount, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(task->originalUrl(), server.url("/packages/book.zip"));
    EXPECT_TRUE(client->runningDownloads().empty());
    EXPECT_EQ(filesInDownloadFolder(), 0u);  // the client keeps nothing once the file is handed over
}

// Here the destination step names a path of its own, and the finished file must be found there
// afterwards.
TEST_F(HttpDownloadTest, DestinationPathReceivesTheFile) {
    const std::string content = patternedFile(5000);
    server.on("GET", "/dict.zip", Reply::file(content));
    const std::string target = Sandbox::current().cachesPath() + "/dict.zip";
    auto done = std::make_shared<bool>(false);
    HttpClient::DownloadHandlers handlers;
    handlers.destination = [target](const std::string&, const auto&) { return target; };
    // Becomes true only for a completion without an error, so a failed download shows up as the
    // wait below running out.
    handlers.completion = [done](const auto&, const auto& error) { *done = !error; };
    client->download(server.url("/dict.zip"), handlers);
    ASSERT_TRUE(eventually([&] { return *done; }));
    EXPECT_EQ(fileio::readFile(target), content);
}

// The body of an error page must not pass for the requested file: the destination step is skipped,
// nothing can be resumed and no partial file stays behind.
TEST_F(HttpDownloadTest, NotFoundIsAFailureNeverAFinishedFile) {
    server.on("GET", "/packages/missing.zip", Reply::withStatus(404, "<html>not found</html>"));
    const auto result = download("/packages/missing.zip");
    ASSERT_TRUE(finishes(result));
    EXPECT_FALSE(result->destinationCalled);
    ASSERT_TRUE(result->error);
    EXPECT_EQ(result->error->code, kHttpErrorBadServerResponse);
    EXPECT_EQ(result->error->statusCode(), 404);
    EXPECT_TRUE(result->error->resumeData.empty());
    EXPECT_EQ(filesInDownloadFolder(), 0u);
}

// A download cut off half way, then resumed against a server that behaves in one of the ways
// servers do. Whatever it does, the finished file must be exactly the server's current file.
TEST_F(HttpDownloadTest, CutOffDownloadResumesOrRestartsCleanly) {
    struct Case {
        const char* name;
        bool acceptRanges;        // on the second request
        bool fileChanged;         // new bytes and a new ETag on the second request
        bool expectPartialReply;  // 206 continuing the file
    };
    const Case cases[] = {
        {"server continues with 206", true, false, true},
        {"server ignores Range", false, false, false},
        {"file changed since", true, true, false},
    };
    // The two versions differ in both size and seed, so a file pieced together from the two would
    // match neither.
    const std::string original = patternedFile(400000, 1);
    const std::string changed = patternedFile(380000, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/packages/" + std::to_string(&c - cases) + ".zip";
        Reply cut = Reply::file(original, true, "\"v1\"");
        // The reply announces the whole file but ends after 150000 of its 400000 bytes, which the
        // client has to report as a lost connection.
        cut.cutOffAfter = 150000;
        server.on("GET", path, cut);

        const auto first = download(path);
        ASSERT_TRUE(finishes(first));
        ASSERT_TRUE(first->error);
        EXPECT_EQ(first->error->code, kHttpErrorNetworkConnectionLost);
        EXPECT_FALSE(first->destinationCalled);
        ASSERT_FALSE(first->error->resumeData.empty());

        const std::string& expected = c.fileChanged ? changed : original;
        // Replaces the cut reply on the same path, so the second request meets the server
        // behaviour this case describes.
        server.on("GET", path, Reply::file(expected, c.acceptRanges, c.fileChanged ? "\"v2\"" : "\"v1\""));
        const auto second = resume(first->error->resumeData);
        ASSERT_TRUE(finishes(second));
        EXPECT_FALSE(second->error) << second->error->description;
        // Compared with == inside EXPECT_TRUE, so a failure prints a size and not hundreds of
        // thousands of binary bytes.
        EXPECT_TRUE(second->copied == expected) << "file of " << second->copied.size() << " bytes";

        const auto requests = server.requestsTo(path);
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_FALSE(requests[0].header("Range"));
        // Bytes 0 to 149999 are on disk, so the request asks for the file from 150000 on. If-Range
        // carries the old ETag: a server whose file has changed answers with the whole new file
        // instead of a part, and the client must then start from zero.
        EXPECT_EQ(requests[1].header("Range"), "bytes=150000-");
        EXPECT_EQ(requests[1].header("If-Range"), "\"v1\"");
        if (c.expectPartialReply) {  // counted from the bytes kept, not from zero
            EXPECT_GE(second->progress.front().completedUnitCount, 150000);
            EXPECT_EQ(second->progress.front().totalUnitCount, static_cast<std::int64_t>(original.size()));
        }
        EXPECT_EQ(filesInDownloadFolder(), 0u);
    }
}

// The client has to compare the offset in the reply's Content-Range with the one it asked for.
// Appending this reply blindly would give 50000 + 199990 = 249990 bytes for a file of 200000.
TEST_F(HttpDownloadTest, PartialReplyFromTheWrongOffsetRefetchesTheWholeFile) {
    const std::string content = patternedFile(200000);
    Reply cut = Reply::file(content);
    cut.cutOffAfter = 50000;
    server.on("GET", "/book.zip", cut);
    const auto first = download("/book.zip");
    ASSERT_TRUE(finishes(first));
    ASSERT_FALSE(first->error->resumeData.empty());

    // A faulty proxy answers any Range with the file from byte 10.
    server.on("GET", "/book.zip", [&content](const ReceivedRequest& request) {
        // The retry comes without a Range and gets the complete file, which ends the detour.
        if (!request.header("Range")) {
            return Reply::file(content, false);
        }
        Reply wrong = Reply::text(content.substr(10), "application/zip", 206);
        wrong.headers = {{"Content-Range", "bytes 10-199999/200000"}};
        return wrong;
    });
    const auto second = resume(first->error->resumeData);
    ASSERT_TRUE(finishes(second));
    EXPECT_FALSE(second->error);
    EXPECT_TRUE(second->copied == content);
    // The cut download, the resumed one with the wrong offset and the full fetch make three
    // requests.
    EXPECT_EQ(server.requestsTo("/book.zip").size(), 3u);
}

// Runs two downloads of the same address side by side, pauses one and cancels the other. Both end
// with the same error code; what tells them apart is whether there are resume data and a partial
// file.
TEST_F(HttpDownloadTest, PauseKeepsResumeDataAndCancelDiscardsThePartialFile) {
    const std::string content = patternedFile(600000);
    Reply slow = Reply::file(content);
    slow.chunkSize = 64 * 1024;
    // About 9 s in all, so the pause and the cancel reach running downloads even on a slow,
    // busy machine (the fixture server stops pausing when it stops).
    slow.chunkInterval = 1.0;
    server.on("GET", "/slow.zip", slow);

    std::shared_ptr<HttpTask> paused;
    const auto pausedRecord = download("/slow.zip", &paused);
    std::shared_ptr<HttpTask> cancelled;
    const auto cancelledRecord = download("/slow.zip", &cancelled);
    // Both must have received something first, since a pause before the first byte would leave
    // nothing worth keeping.
    ASSERT_TRUE(eventually(
        [&] { return paused->countOfBytesReceived() > 0 && cancelled->countOfBytesReceived() > 0; }));

    auto resumeData = std::make_shared<std::optional<Data>>();
    auto resumeDataOnTransferQueue = std::make_shared<bool>(false);
    client->pauseDownload(
        paused, [resumeData, resumeDataOnTransferQueue, queue = client->transferQueue()](const Data& data) {
            *resumeDataOnTransferQueue = queue->isCurrent();
            *resumeData = data;
        });
    cancelled->cancel();
    ASSERT_TRUE(finishes(pausedRecord));
    ASSERT_TRUE(finishes(cancelledRecord));
    // The pause handler and the completion run on different threads, so the completion having
    // arrived does not mean that the resume data have.
    ASSERT_TRUE(eventually([&] { return resumeData->has_value(); }));

    EXPECT_TRUE(*resumeDataOnTransferQueue);
    ASSERT_FALSE((*resumeData)->empty());
    EXPECT_EQ(pausedRecord->error->code, kHttpErrorCancelled);
    // The paused task's failure carries the same data as the pause handler, so a caller may take
    // them from either.
    EXPECT_EQ(pausedRecord->error->resumeData, **resumeData);
    EXPECT_EQ(cancelledRecord->error->code, kHttpErrorCancelled);
    EXPECT_TRUE(cancelledRecord->error->resumeData.empty());
    EXPECT_EQ(filesInDownloadFolder(), 1u);  // the paused one's partial file only
    EXPECT_TRUE(client->runningDownloads().empty());

    // Swaps in a reply without pauses, so that the resumed download does not take seconds.
    server.on("GET", "/slow.zip", Reply::file(content));
    const auto resumed = resume(**resumeData);
    ASSERT_TRUE(finishes(resumed));
    EXPECT_TRUE(resumed->copied == content);
}

// Resume data name a partial file by its path. If that file is gone, or lies outside the client's
// download folder, the resume must fail without sending a request and without touching the named
// file.
TEST_F(HttpDownloadTest, ResumeDataWithoutTheirPartialFileFailWithNoSuchFileAndTheirAddress) {
    const std::string content = patternedFile(70000);
    Reply cut = Reply::file(content, true, "\"v1\"");
    cut.cutOffAfter = 30000;
    server.on("GET", "/book.zip", cut);
    const auto first = download("/book.zip");
    ASSERT_TRUE(finishes(first));
    ASSERT_TRUE(first->error);
    // The data are decoded only to learn where the partial file lies, so that it can be deleted
    // underneath them.
    const auto kept = ResumeData::decode(first->error->resumeData);
    ASSERT_TRUE(kept);
    const std::string victim = Sandbox::current().documentsPath() + "/notes.txt";
    fileio::writeFileAtomically(victim, "keep me", 0600);

    struct Case {
        const char* name;
        Data resumeData;
    };
    fs::remove(kept->partialPath);
    const Case cases[] = {
        {"partial file removed", first->error->resumeData},
        {"partial file outside the download folder",
         ResumeData{server.url("/book.zip"), victim, 3, "\"v1\"", 70000}.encode()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = resume(c.resumeData);
        ASSERT_TRUE(finishes(result));
        ASSERT_TRUE(result->error);
        EXPECT_EQ(result->error->code, kHttpErrorNoSuchFile);
        // The caller restarts from the address the failure names.
        EXPECT_EQ(result->failingUrl, server.url("/book.zip"));
        EXPECT_FALSE(result->destinationCalled);
    }
    // The one request is the download that was cut off; neither resume reached the server.
    EXPECT_EQ(server.requestsTo("/book.zip").size(), 1u);
    EXPECT_EQ(fileio::readFile(victim), "keep me");
    EXPECT_EQ(filesInDownloadFolder(), 0u);

    // Data that cannot be decoded name neither a file nor an address, so they get an error code of
    // their own.
    const auto unreadable = resume(Data{'n', 'o', 'p', 'e'});
    ASSERT_TRUE(finishes(unreadable));
    ASSERT_TRUE(unreadable->error);
    EXPECT_EQ(unreadable->error->code, kHttpErrorCannotResumeDownload);
}

// The time-out applies to silence, not to the whole transfer: every chunk starts the wait anew, so
// twelve chunks at intervals of 0.1 s pass under a limit of 0.5 s.
TEST_F(HttpDownloadTest, SlowDownloadThatKeepsFlowingOutlastsTheTimeout) {
    client = clientWithTimeout(0.5);
    const std::string content = patternedFile(12 * 4096);
    Reply slow = Reply::file(content);
    slow.chunkSize = 4096;
    slow.chunkInterval = 0.1;  // 1.1 s in all: longer than the time-out, never idle that long
    server.on("GET", "/slow.zip", slow);
    const auto result = download("/slow.zip");
    ASSERT_TRUE(finishes(result));
    EXPECT_FALSE(result->error) << result->error->description;
    EXPECT_TRUE(result->copied == content);
}

// Losing the network must end a running download at once but keep its bytes, and the resume data
// have to survive a further failed attempt before they finally complete the file.
TEST_F(HttpDownloadTest, WithoutNetworkDownloadsFailAsNotConnectedAndKeepWhatArrived) {
    const std::string content = patternedFile(300000);
    ReplyGate gate;
    // The gate holds the reply after 100000 bytes, so the amount on disk when the network goes
    // away is exact and does not depend on timing.
    server.on("GET", "/book.zip", gate.holdBodyAfter(Reply::file(content), 100000));
    auto& network = ReachabilityMonitor::shared();
    network.setStatus(ReachabilityMonitor::kReachableViaWiFi);

    std::shared_ptr<HttpTask> running;
    const auto cut = download("/book.zip", &running);
    ASSERT_TRUE(eventually([&] { return running->countOfBytesReceived() == 100000; }));
    network.setStatus(ReachabilityMonitor::kNotReachable);
    ASSERT_TRUE(finishes(cut));
    ASSERT_TRUE(cut->error);
    EXPECT_EQ(cut->error->code, kHttpErrorNotConnectedToInternet);
    ASSERT_FALSE(cut->error->resumeData.empty());

    // Started while the network is down: fails without a request, the kept bytes stay.
    const auto whileDown = resume(cut->error->resumeData);
    ASSERT_TRUE(finishes(whileDown));
    ASSERT_TRUE(whileDown->error);
    EXPECT_EQ(whileDown->error->code, kHttpErrorNotConnectedToInternet);
    // Still only the first request: the attempt made without a network did not reach the server.
    EXPECT_EQ(server.requestsTo("/book.zip").size(), 1u);

    network.setStatus(ReachabilityMonitor::kReachableViaWiFi);
    // The path still has its gated reply, so the gate is opened before the last resume asks for
    // the rest.
    gate.open();
    // Uses the data from the failed second attempt, not the first, to show that they were passed
    // on in usable form.
    const auto resumed = resume(whileDown->error->resumeData);
    ASSERT_TRUE(finishes(resumed));
    EXPECT_FALSE(resumed->error);
    EXPECT_TRUE(resumed->copied == content);
    EXPECT_EQ(server.lastRequest("/book.zip")->header("Range"), "bytes=100000-");
}

// Discarding deletes the partial file, but the path comes from the data themselves. One outside
// the download folder must be left alone, and data that cannot be decoded must simply have no
// effect.
TEST_F(HttpDownloadTest, DiscardedResumeDataTakeTheirPartialFileOnlyFromTheDownloadFolder) {
    Reply cut = Reply::file(patternedFile(200000));
    cut.cutOffAfter = 50000;
    server.on("GET", "/book.zip", cut);
    const auto first = download("/book.zip");
    ASSERT_TRUE(finishes(first));
    ASSERT_FALSE(first->error->resumeData.empty());
    EXPECT_EQ(filesInDownloadFolder(), 1u);
    client->discardResumeData(first->error->resumeData);
    EXPECT_EQ(filesInDownloadFolder(), 0u);

    const std::string outside = Sandbox::current().documentsPath() + "/notes.txt";
    fileio::writeFileAtomically(outside, "keep me", 0600);
    client->discardResumeData(ResumeData{server.url("/book.zip"), outside, 3, "", 10}.encode());
    client->discardResumeData(Data{'n', 'o'});
    EXPECT_EQ(fileio::readFile(outside), "keep me");
}

// A run killed while a transfer stalls leaves on disk what the transfer wrote. The next run's
// client hands its file over as resume data of its address, which continue it with a Range and
// the file's validator; files that cannot be continued go, and one kept by resume data handed
// out earlier stays for its holder.
TEST_F(HttpDownloadTest, AFileLeftByAKilledRunIsHandedOverToBeContinued) {
    const std::string content = patternedFile(200000);
    ReplyGate gate;
    server.on("GET", "/book.zip", gate.holdBodyAfter(Reply::file(content), 80000));
    HttpClientConfiguration killedRun;
    // The client that plays the killed run gets a folder of its own, so its files can be copied
    // over as they are without mixing with those of the fixture's client.
    killedRun.downloadFolder = home() + "/killed-run";
    auto killed = std::make_unique<HttpClient>(killedRun);
    killed->download(server.url("/book.zip"), {});
    ASSERT_TRUE(eventually([&] {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(killedRun.downloadFolder, ignored)) {
            // Exactly 80000 bytes is what the gate lets through, so at this size the transfer has
            // stalled and the file no longer changes. The folder may not exist at first; the error
            // code then turns the loop into an empty one instead of an exception.
            if (fs::file_size(entry.path(), ignored) == 80000) {
                return true;
            }
        }
        return false;
    }));
    // The disk as the kill left it, in this run's download folder.
    const std::string folder = Sandbox::current().tmpPath() + "HttpDownloads";
    fs::create_directories(folder);
    // Copied while that client is still alive, because a client that is destroyed in the ordinary
    // way may tidy up, and a killed one could not.
    fs::copy(killedRun.downloadFolder, folder);
    killed.reset();
    gate.open();

    // Leftovers of four kinds follow: bytes whose note breaks off in the middle, an empty file, a
    // note without its file, and bytes without a note. The first three cannot be continued and
    // must go. The last one stands for a file whose resume data were handed out earlier, so it has
    // to stay.
    const std::string tornNote = folder + "/download-torn";
    fileio::writeFileAtomically(tornNote, "some bytes", 0644);
    fileio::writeFileAtomically(ResumeData::notePath(tornNote), "{\"format\": \"parlivo-re", 0644);
    fileio::writeFileAtomically(folder + "/download-nothing-arrived", "", 0644);
    fileio::writeFileAtomically(ResumeData::notePath(folder + "/download-gone"), "{}", 0644);
    const std::string kept = folder + "/download-kept";
    fileio::writeFileAtomically(kept, "held by resume data", 0644);

    const auto unfinished = client->unfinishedDownloadsOfEarlierRuns();
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0].url, server.url("/book.zip"));
    EXPECT_EQ(filesInDownloadFolder(), 2u);  // the file handed over and the kept one
    // A second call must not offer the same file again, or two downloads could end up writing to
    // it.
    EXPECT_TRUE(client->unfinishedDownloadsOfEarlierRuns().empty()) << "handed over once";

    server.on("GET", "/book.zip", Reply::file(content));
    const auto resumed = resume(unfinished[0].resumeData);
    ASSERT_TRUE(finishes(resumed));
    EXPECT_FALSE(resumed->error);
    EXPECT_TRUE(resumed->copied == content) << "file of " << resumed->copied.size() << " bytes";
    const auto requests = server.requestsTo("/book.zip");
    ASSERT_EQ(requests.size(), 2u);
    // The 80000 bytes found on disk are bytes 0 to 79999, so the rest starts at 80000. The
    // validator beside it can only come from what the earlier run left on disk, as this client
    // never saw the first reply.
    EXPECT_EQ(requests[1].header("Range"), "bytes=80000-");
    EXPECT_EQ(requests[1].header("If-Range"), "\"v1\"");
    // The continued file has been handed to the caller, which leaves only the one held by resume
    // data.
    EXPECT_EQ(filesInDownloadFolder(), 1u);
    EXPECT_TRUE(fs::exists(kept));
}

}  // namespace
}  // namespace parlivo::testing
