/*
 * Exercises the shared book transport against a local test server and real files: its online state
 * and alerts, transfers, pause and resume, placing the finished package, and unpacking it. A
 * transfer's callbacks fill a record that the test reads once things are idle, while gates hold a
 * reply halfway so that a pause or a second request meets a running transfer. Unpacking is reduced
 * to one line of text, which lets a table compare the outcome together with the files left behind.
 */
#include "download/engine/NetworkOfDownload.h"

#include <atomic>
#include <filesystem>

#include "platform/core/FileIo.h"
#include "platform/net/ReachabilityMonitor.h"
#include "tests/support/packages/DownloadTest.h"
#include "tests/support/screens/Alerts.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

// A zip archive holding nothing: only its end record.
const std::string kEmptyDownloadZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');

// What one transfer reported, from any thread.
struct TransferRecord {
    // The callbacks take this lock for each write. Tests read the lists directly only after they
    // have waited for the transfer to end or for idle.
    std::mutex mutex;
    std::vector<DownloadProgress> progress;
    std::vector<std::string> finishedFiles;  // copies of the finished file's bytes
    // The data handed over with the error come first; for an interrupted transfer they are what a
    // resume needs.
    std::vector<std::pair<Data, HttpError>> failures;

    // Finishes and failures are counted together, so 1 means the transfer ended once, and 2 would
    // reveal a double report of either kind.
    int ends() {
        std::lock_guard lock(mutex);
        return static_cast<int>(finishedFiles.size() + failures.size());
    }
};

class NetworkOfDownloadTest : public DownloadTest {
  protected:
    static std::shared_ptr<NetworkOfDownload> transport() {
        return NetworkOfDownload::sharedDownloadNetworkService();
    }

    // The callbacks share ownership of the record, so a report that comes after the test has let
    // go of it still has somewhere to write. The url may be empty when resume data are given.
    std::shared_ptr<TransferRecord> start(const std::string& url, const Data& resumeData = {}) {
        auto record = std::make_shared<TransferRecord>();
        transport()
            ->downLoadBookWithLocation_zipPath_unZipPath_withIdentity_parameters_resumeData_progress_success_failure(
                url, "", "", "book_x", nullptr, resumeData,
                [record](const DownloadProgress& progress) {
                    std::lock_guard lock(record->mutex);
                    record->progress.push_back(progress);
                },
                [record](const std::string& path) {
                    std::lock_guard lock(record->mutex);
                    // The bytes are read inside the callback, so later checks do not depend on the
                    // file staying at that path.
                    record->finishedFiles.push_back(fileio::readFile(path).value_or("<missing>"));
                },
                [record](const Data& data, const HttpError& error) {
                    std::lock_guard lock(record->mutex);
                    record->failures.emplace_back(data, error);
                });
        return record;
    }

    // Unpacks and answers "success: <message>" or "failure: <message>".
    static std::string unpack(const std::string& zip, const std::string& folder) {
        // Outcome and mutex are shared with the callbacks because a second report could come after
        // this function has returned; it must still find live storage to be noticed.
        auto outcome = std::make_shared<std::optional<std::string>>();
        auto mutex = std::make_shared<std::mutex>();
        const auto report = [outcome, mutex](const char* kind) {
            return [outcome, mutex, kind](const std::optional<std::string>& message) {
                std::lock_guard lock(*mutex);
                EXPECT_FALSE(outcome->has_value()) << "a second report";
                *outcome = std::string(kind) + ": " + message.value_or("<none>");
            };
        };
        transport()->downloadResumeZipPath_unZipPath_withSuccessUnZip_isFailUnZip(
            zip, folder, report("success"), report("failure"));
        // The lock is taken anew for each look and released in between, otherwise the reporting
        // thread could not write the outcome being waited for.
        EXPECT_TRUE(eventually([&] {
            std::lock_guard lock(*mutex);
            return outcome->has_value();
        }));
        std::lock_guard lock(*mutex);
        return outcome->value_or("<nothing>");
    }
};

TEST_F(NetworkOfDownloadTest, OnlineStateAndTheMobileDataAlert) {
    auto& network = ReachabilityMonitor::shared();
    // States -1 and 0 count as offline, 1 and 2 as online.
    const std::pair<int, bool> states[] = {{-1, false}, {0, false}, {1, true}, {2, true}};
    for (const auto& [state, online] : states) {
        network.setStatus(state);
        EXPECT_EQ(transport()->onlineState(), state);
        EXPECT_EQ(transport()->isOnline(), online) << state;
    }

    // The list is new for each button, so comparing the whole of it shows that the pressed button
    // ran its own callback once and the other one not at all.
    for (const char* answer : {"取消", "确认下载"}) {
        std::vector<std::string> ran;
        transport()->showUseViaWWANAlertWithCancel_withCertainUse([&] { ran.push_back("cancel"); },
                                                                  [&] { ran.push_back("certain"); });
        EXPECT_EQ(alertTitle(), "未连接到wifi网络，是否使用流量下载");
        EXPECT_EQ(alertButtons(), (std::vector<std::string>{"取消", "确认下载"}));
        pressAlertButton(answer);
        EXPECT_EQ(ran, std::vector<std::string>{answer == std::string("取消") ? "cancel" : "certain"});
    }
    transport()->showUserCloseTheConnection();
    EXPECT_EQ(alertTitle(), "当前没有网络，请检查您的网络连接");
    pressAlertButton("确定");
    EXPECT_EQ(alertsShown(), 0U);
}

TEST_F(NetworkOfDownloadTest, OneTransferPerAddressAndEveryFailureReachesTheCallerOnce) {
    const std::string content = bookZip("7A1");
    ReplyGate gate;
    // Holding the body after 1000 bytes keeps the first transfer running while the same address is
    // asked for again.
    server.on("GET", "/held.zip", gate.holdBodyAfter(Reply::file(content), 1000));
    const auto first = start(server.url("/held.zip"));
    const auto second = start(server.url("/held.zip"));
    ASSERT_TRUE(eventually(
        [&] { return transport()->downloadTaskWithUrlLoaction(server.url("/held.zip")) != nullptr; }));
    gate.open();
    ASSERT_TRUE(eventually([&] { return first->ends() == 1; }));
    // Waiting for idle gives a late report to the second caller time to show up. That caller hears
    // nothing: the first transfer goes on alone, with a single request at the server.
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(second->ends(), 0);
    EXPECT_EQ(first->finishedFiles.at(0), content);
    EXPECT_EQ(server.requestsTo("/held.zip").size(), 1u);

    // Errors the platform's transport passed over silently: 404 and an unreachable host.
    server.on("GET", "/gone.zip", Reply::withStatus(404));
    const auto notFound = start(server.url("/gone.zip"));
    // Port 1 on the loopback address stands for a host that refuses the connection, so this
    // failure carries a connection error instead of a status code.
    const auto unreachable = start("http://127.0.0.1:1/none.zip");
    Reply cut = Reply::file(content);
    // The reply promises the whole file but the connection ends after 500 bytes, which has to be
    // reported as a lost connection and not as a finished file.
    cut.cutOffAfter = 500;
    server.on("GET", "/cut.zip", cut);
    const auto interrupted = start(server.url("/cut.zip"));
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(notFound->failures.size(), 1u);
    EXPECT_EQ(notFound->failures[0].second.statusCode(), 404);
    ASSERT_EQ(unreachable->failures.size(), 1u);
    EXPECT_EQ(unreachable->failures[0].second.code, kHttpErrorCannotConnectToHost);
    ASSERT_EQ(interrupted->failures.size(), 1u);
    EXPECT_EQ(interrupted->failures[0].second.code, kHttpErrorNetworkConnectionLost);
    EXPECT_FALSE(interrupted->failures[0].first.empty()) << "the resume data come with the failure";

    // Progress of an unknown total never reaches the caller.
    for (const auto& progress : first->progress) {
        EXPECT_GE(progress.totalUnitCount, progress.completedUnitCount);
    }
}

TEST_F(NetworkOfDownloadTest, APauseSucceedsOnceTheResumeDataAreOnDisk) {
    const std::string content = bookZip("7A1");
    ReplyGate gate;
    server.on("GET", "/held.zip", gate.holdBodyAfter(Reply::file(content), 2000));
    const auto record = start(server.url("/held.zip"));
    // The count must be exactly 2000, where the gate holds the body, because the resumed request
    // is later expected to start at that byte.
    ASSERT_TRUE(eventually([&] {
        const auto task = transport()->downloadTaskWithUrlLoaction(server.url("/held.zip"));
        return task && task->countOfBytesReceived() == 2000;
    }));
    const std::string resumeFile = tempOf("7A1");
    // Both flags are atomic since the callback may run on another thread. The file check is stored
    // before paused is set, so once the wait sees paused, the other flag is final.
    std::atomic<bool> paused{false};
    std::atomic<bool> fileThereWhenPaused{false};
    transport()->pauseTheDownloadTask_cachePath_withSuccessPause_isFailPause(
        server.url("/held.zip"), resumeFile,
        [&] {
            fileThereWhenPaused = fs::exists(resumeFile);
            paused = true;
        },
        [] { ADD_FAILURE() << "the fail callback never runs"; });
    ASSERT_TRUE(eventually([&] { return paused.load(); }));
    EXPECT_TRUE(fileThereWhenPaused);
    ASSERT_TRUE(waitForIdle());
    // The pause has its own success callback, yet the paused transfer also ends for its caller, as
    // one failure with the cancelled code.
    ASSERT_EQ(record->failures.size(), 1u);
    EXPECT_EQ(record->failures[0].second.code, kHttpErrorCancelled);

    gate.open();
    const auto data = fileio::readFile(resumeFile).value();
    // No address is passed: the resume data alone lead back to /held.zip, as the Range check below
    // shows.
    const auto resumed = start("", Data(data.begin(), data.end()));
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(resumed->finishedFiles.size(), 1u);
    EXPECT_EQ(resumed->finishedFiles[0], content);
    // Bytes 0 to 1999 were kept from before the pause, so the server is asked from offset 2000 and
    // the joined file must equal the original.
    EXPECT_EQ(server.lastRequest("/held.zip")->header("Range"), "bytes=2000-");

    bool pausedNothing = false;
    // With no transfer at the address there is nothing to stop, and success is reported before the
    // call returns; the check follows without a wait.
    transport()->pauseTheDownloadTask_cachePath_withSuccessPause_isFailPause(
        server.url("/none.zip"), resumeFile, [&] { pausedNothing = true; }, nullptr);
    EXPECT_TRUE(pausedNothing);
}

TEST_F(NetworkOfDownloadTest, PlacingTheFinishedFile) {
    const std::string source = home() + "/finished.zip";
    fileio::writeFileAtomically(source, "zip bytes", 0644);
    fs::create_directories(ConfigGlobal::cachePathBooks());
    fileio::writeFileAtomically(zipOf("7A1"), "older", 0644);
    // None of these names a file that exists: the text "null", blanks, an empty path and a missing
    // one. Each must be turned down before the destination is touched, so the older package
    // survives.
    for (const char* unusable : {"null", " \n", "", "/no/such/file"}) {
        EXPECT_FALSE(transport()->downloadEndToZip_zipPath(unusable, zipOf("7A1"))) << unusable;
    }
    EXPECT_EQ(fileio::readFile(zipOf("7A1")), "older");
    EXPECT_TRUE(transport()->downloadEndToZip_zipPath(source, zipOf("7A1")));
    EXPECT_EQ(fileio::readFile(zipOf("7A1")), "zip bytes");
}

// An existing folder settles the matter first: success without a message, and the package stays.
// Otherwise a good package is unpacked and removed, while a bad one is kept and no folder appears.
TEST_F(NetworkOfDownloadTest, UnpackingEndsInOneSuccessOrOneFailure) {
    fs::create_directories(ConfigGlobal::cachePathBooks());
    struct Case {
        const char* name;
        std::optional<std::string> zip;  // none: no package
        bool folderBefore;
        std::string outcome;
        bool folderAfter, zipAfter;
    };
    // Half of these bytes serve as the damaged package. A zip keeps its directory and end record
    // at the end, so the cut loses them.
    const std::string good = bookZip("7A1");
    const Case cases[] = {
        {"a whole book", good, false, "success: 下载并解压完成", true, false},
        {"the folder is there already", good, true, "success: <none>", true, true},
        {"a file that is no archive", std::string("not a zip at all"), false, "failure: 下载并解压失败",
         false, true},
        {"an archive without entries", kEmptyDownloadZip, false, "failure: 下载并解压失败", false, true},
        {"an archive cut short", good.substr(0, good.size() / 2), false, "failure: 下载并解压失败", false,
         true},
        {"nothing to unpack", std::nullopt, false, "failure: <none>", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder and one package path, so both are cleared first; a folder
        // left by the case before would turn the next one into "already there".
        fs::remove_all(folderOf("7A1"));
        fs::remove(zipOf("7A1"));
        if (c.zip) {
            fileio::writeFileAtomically(zipOf("7A1"), *c.zip, 0644);
        }
        if (c.folderBefore) {
            seedBookFolder("7A1");
        }
        EXPECT_EQ(unpack(zipOf("7A1"), folderOf("7A1")), c.outcome);
        EXPECT_EQ(fs::exists(folderOf("7A1")), c.folderAfter);
        EXPECT_EQ(fs::exists(zipOf("7A1")), c.zipAfter);
        if (c.folderAfter) {
            EXPECT_FALSE(fs::is_empty(folderOf("7A1")));
        }
    }
    // Nothing but the book's folder is left beside it.
    std::vector<std::string> names;
    // The last case has neither folder nor package, so the list must be empty. Anything an earlier
    // case had left under another name would turn up here, since the loop clears just those two
    // paths.
    for (const auto& entry : fs::directory_iterator(ConfigGlobal::cachePathBooks())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{});
}

}  // namespace
}  // namespace parlivo::testing
