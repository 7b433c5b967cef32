/*
 * Runs package downloads against the test server and checks what ends up on disk, in the callbacks
 * and in the delegate's unzip percentage. SetUp serves the study packages, and a test replaces a
 * reply where it needs a failure, a redirect or a body that stops halfway. Each transfer starts
 * through download(), which ties its callbacks to the fixture, and the test waits for it to end
 * before reading results. Those results pile up in one shared outcome, so a test that counts
 * afresh assigns a new one before its next download.
 */
#include "download/engine/CDNDownloader.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppDelegate.h"
#include "download/engine/PackageUnpacker.h"
#include "fixtures/packages/StudyPackages.h"
#include "platform/core/FileIo.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Application.h"
#include "tests/support/CallbackOutcome.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/servers/ApiTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kWords = 40;  // enough bytes to catch a transfer in the middle

// The parent folder must exist already, since a file stream creates none. The temporary stream
// closes at the end of the statement, so the text is written out before the next line of a test
// runs.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class CDNDownloaderTest : public ApiTest {
  protected:
    void SetUp() override {
        ApiTest::SetUp();
        delegate_ = std::make_shared<AppDelegate>();
        ui::Application::sharedApplication().setDelegate(delegate_);
        StudyPackages::serve(server, kWords);
    }
    // The wait comes first because the progress callback captures the fixture: a transfer still
    // running would write into members that are about to go away.
    void TearDown() override {
        EXPECT_TRUE(waitForIdle());
        ui::Application::sharedApplication().setDelegate(nullptr);
        SingleInstance<CDNDownloader>::reset();
        ApiTest::TearDown();
    }

    // Leaving out resumeData passes empty data, which starts the transfer from the beginning. The
    // returned task lets a test watch the byte count or stop the transfer midway.
    std::shared_ptr<HttpTask> download(const std::string& path, const std::string& type,
                                       const Data& resumeData = {}) {
        return CDNDownloader::downloadGrammarOrDictWithUrlStr_type_resumeData_progress_success_failure(
            server.url(path), type, resumeData,
            [this](const DownloadProgress& report) {
                progressOnMain_ = progressOnMain_ && MainLoop::main().isMainThread();
                lastProgress_ = report;
            },
            outcome.success(), outcome.failure());
    }

    static std::string dictFile(std::size_t index) {
        return (fs::path(ConfigGlobal::cachePathDict()) / StudyPackages::dictionaryWordFile(index)).string();
    }
    static std::string grammarFile() {
        return (fs::path(ConfigGlobal::cachePathGrammar()) / StudyPackages::grammarFile()).string();
    }

    std::shared_ptr<AppDelegate> delegate_;
    CallbackOutcome<std::string> outcome;
    DownloadProgress lastProgress_;
    // Starts true and is only ever ANDed, so a single report off the main thread keeps it false
    // for the rest of the test.
    bool progressOnMain_ = true;
};

TEST_F(CDNDownloaderTest, TheTypeChoosesTheFolderAndOnlyTheDictionaryMovesThePercentage) {
    struct Case {
        const char* type;
        std::string path;
        bool dictionary;
    };
    for (const Case& c :
         {Case{"0", StudyPackages::kGrammarPath, false}, Case{"1", StudyPackages::kDictPath, true},
          Case{"2", StudyPackages::kDictPath, true}}) {
        SCOPED_TRACE(c.type);
        // Both folders go before each round; otherwise the files of type "1" would still be there
        // to satisfy the check for type "2".
        fs::remove_all(ConfigGlobal::cachePathDict());
        fs::remove_all(ConfigGlobal::cachePathGrammar());
        // 7 is neither the start nor the end of the scale, so a grammar download that touched the
        // percentage would show, while a dictionary download must take it to 100.
        delegate_->setDictUnzipPercentage(7);
        outcome = {};
        download(c.path, c.type);
        ASSERT_TRUE(waitForIdle());
        // Comparing the whole vector checks the count as well as the text: a second success call
        // would fail here.
        EXPECT_EQ(outcome.successes(), std::vector<std::string>{"下载并解压完成"});
        EXPECT_TRUE(outcome.failures().empty());
        EXPECT_TRUE(outcome.allOnMainThread());
        EXPECT_TRUE(progressOnMain_);
        EXPECT_EQ(lastProgress_.completedUnitCount, lastProgress_.totalUnitCount);
        // Word files count from 0, so with 40 words this is number 39, the last one.
        EXPECT_EQ(fs::exists(dictFile(kWords - 1)), c.dictionary);
        EXPECT_EQ(fs::exists(grammarFile()), !c.dictionary);
        EXPECT_FALSE(fs::exists(PackageUnpacker::archivePath(PackageKind::Dictionary)));
        EXPECT_FALSE(fs::exists(PackageUnpacker::archivePath(PackageKind::Grammar)));
        EXPECT_EQ(delegate_->dictUnzipPercentage(), c.dictionary ? 100 : 7);
    }
}

TEST_F(CDNDownloaderTest, AnOldArchiveIsReplacedAndOtherFilesOfTheFolderStay) {
    const fs::path folder = ConfigGlobal::cachePathDict();
    fs::create_directories(fs::path(dictFile(0)).parent_path());
    fs::create_directories(folder / "word/Z");
    // A file already at the archive path must neither stop the new transfer nor outlive it.
    writeText(PackageUnpacker::archivePath(PackageKind::Dictionary), "left by an earlier run");
    writeText(dictFile(0), "old text");
    writeText((folder / "word/Z/_zebra.xml").string(), "kept");
    download(StudyPackages::kDictPath, "1");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(outcome.successes().size(), 1u);
    EXPECT_NE(fileio::readFile(dictFile(0)), "old text");
    EXPECT_EQ(fileio::readFile((folder / "word/Z/_zebra.xml").string()), "kept");
    EXPECT_FALSE(fs::exists(PackageUnpacker::archivePath(PackageKind::Dictionary)));
}

TEST_F(CDNDownloaderTest, APausedTransferFailsWithResumeDataAndContinuesFromThemWithRange) {
    ReplyGate gate;
    server.on("GET", StudyPackages::kDictPath,
              gate.holdBodyAfter(Reply::file(StudyPackages::dictionaryZip(kWords)), 2000));
    const auto task = download(StudyPackages::kDictPath, "1");
    // The gate holds the body after 2000 bytes, so the transfer is certainly unfinished when it is
    // paused and the resume offset is known exactly.
    ASSERT_TRUE(eventually([&] { return task->countOfBytesReceived() >= 2000; }));
    CDNDownloader::sharedDownloader()->serviceManager()->pauseDownload(task, nullptr);
    ASSERT_TRUE(eventually([&] { return outcome.calls() > 0; }));
    // Opened only after the pause has been reported; earlier, the rest of the body could arrive
    // and complete the transfer. The resumed request needs the gate open to get its bytes.
    gate.open();
    ASSERT_EQ(outcome.failures().size(), 1u);
    // A copy, because outcome is replaced below while the resume data is still needed.
    const HttpError paused = outcome.failures().at(0);
    EXPECT_EQ(paused.code, kHttpErrorCancelled);
    ASSERT_FALSE(paused.resumeData.empty());

    outcome = {};
    // The path is empty, yet the request must reach the dictionary path, so the address comes from
    // the resume data.
    download("", "1", paused.resumeData);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(outcome.successes().size(), 1u);
    EXPECT_TRUE(outcome.failures().empty());
    // Bytes 0 to 1999 have arrived, so the next one wanted is 2000, with no upper end.
    EXPECT_EQ(server.requestsTo(StudyPackages::kDictPath).back().header("Range"), "bytes=2000-");
    EXPECT_TRUE(fs::exists(dictFile(kWords - 1)));
}

// Stops at the same point and with the same error code as a pause; the empty resume data is what
// tells the two apart.
TEST_F(CDNDownloaderTest, ACancelledTransferFailsOnceWithoutResumeData) {
    ReplyGate gate;
    server.on("GET", StudyPackages::kDictPath,
              gate.holdBodyAfter(Reply::file(StudyPackages::dictionaryZip(kWords)), 2000));
    const auto task = download(StudyPackages::kDictPath, "1");
    ASSERT_TRUE(eventually([&] { return task->countOfBytesReceived() >= 2000; }));
    task->cancel();
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(outcome.failures().size(), 1u);
    EXPECT_EQ(outcome.failures().at(0).code, kHttpErrorCancelled);
    EXPECT_TRUE(outcome.failures().at(0).resumeData.empty());
    EXPECT_TRUE(outcome.successes().empty());
}

TEST_F(CDNDownloaderTest, EveryFailedDownloadEndsInExactlyOneFailureWithTheArchiveGone) {
    struct Case {
        const char* name;
        Reply reply;
        int code;
    };
    // The 404 fails in the transfer itself, while the other two arrive and fail in unpacking with
    // 101. The last is a zip end record of 4 + 18 = 22 bytes that lists no entries, so an archive
    // with nothing in it counts as a failure too.
    const Case cases[] = {
        {"missing", Reply::withStatus(404), kHttpErrorBadServerResponse},
        {"corrupt", Reply::file("PK\x03\x04 this is not an archive"), 101},
        {"empty", Reply::file(std::string("PK\x05\x06", 4) + std::string(18, '\0')), 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate_->setDictUnzipPercentage(0);
        outcome = {};
        server.on("GET", StudyPackages::kDictPath, c.reply);
        download(StudyPackages::kDictPath, "1");
        ASSERT_TRUE(waitForIdle());
        EXPECT_TRUE(outcome.successes().empty());
        ASSERT_EQ(outcome.failures().size(), 1u);
        EXPECT_EQ(outcome.failures().at(0).code, c.code);
        EXPECT_TRUE(outcome.allOnMainThread());
        EXPECT_FALSE(fs::exists(PackageUnpacker::archivePath(PackageKind::Dictionary)));
        EXPECT_EQ(delegate_->dictUnzipPercentage(), 0);
    }
}

TEST_F(CDNDownloaderTest, AFolderThatCannotBeMadeFailsWithTheUnpackError) {
    fs::create_directories(fs::path(ConfigGlobal::cachePathGrammar()).parent_path());
    // A plain file at the folder's own path makes it impossible to create the directory there.
    writeText(ConfigGlobal::cachePathGrammar(), "a file where the folder belongs");
    download(StudyPackages::kGrammarPath, "0");
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(outcome.failures().size(), 1u);
    EXPECT_EQ(outcome.failures().at(0).description, "解压失败");
    EXPECT_TRUE(outcome.successes().empty());
}

TEST_F(CDNDownloaderTest, RedirectsAreFollowedOnThePackagesHostOnly) {
    server.on("GET", "/cdn/dict.zip", Reply::file(StudyPackages::dictionaryZip()));
    server.on("GET", "/moved/dict.zip",
              Reply::redirect("http://localhost:" + std::to_string(server.port()) + "/cdn/dict.zip"));
    download("/moved/dict.zip", "1");
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(outcome.failures().size(), 1u) << "the same server under another name is another host";
    EXPECT_EQ(outcome.failures().at(0).code, kHttpErrorBadServerResponse);
    // Shows that the redirect was never requested, not merely that its reply was dropped.
    EXPECT_TRUE(server.requestsTo("/cdn/dict.zip").empty());
    EXPECT_FALSE(fs::exists(dictFile(0)));

    // This redirect keeps the host of server.url, so it is followed. outcome is not reset: the
    // first download added only a failure, so one success is still the right count.
    server.on("GET", StudyPackages::kDictPath, Reply::redirect(server.url("/cdn/dict.zip")));
    download(StudyPackages::kDictPath, "1");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(outcome.successes().size(), 1u);
    EXPECT_TRUE(fs::exists(dictFile(0)));
}

}  // namespace
}  // namespace parlivo::testing
