#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "api/EndpointPaths.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "download/store/RecordOfModelKindsDownload.h"
#include "fixtures/BookPackageBuilder.h"
#include "fixtures/CatalogueReplies.h"
#include "library/DownloadTaskState.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/servers/ApiTest.h"

namespace parlivo::testing {

// What the download manager told its delegate, in order, as short lines:
// "location book_7A1", "locationFailed book_7A1 404" (status, the error code without one, or
// "none"), "cached book_7A1", "cleared book_7A1", "deleted book_7A1", "failed book_7A1 -1001"
// (or "none"), "noRequest book_7A1". Progress reports are counted apart.
class RecordingDownloadDelegate : public V3_BooksOfDownloadManagerDelegate {
  public:
    std::vector<std::string> calls() const;
    int progressReports() const;
    std::optional<DownloadProgress> lastProgress() const;

    void requestTheBookLocationResult_withIdentity(const std::string& url,
                                                   const std::string& identity) override;
    void requestTheBookLocationResultFailed_response(const std::string& identity,
                                                     const std::optional<HttpError>& error) override;
    void downloadTheProgressOfTheTask_downProgressObj(const std::string& identity,
                                                      const DownloadProgress& progress) override;
    void cacheSuccessOfTheTask_response(const std::string& identity,
                                        const std::optional<std::string>& response) override;
    void cacheDataIsHasDelete_isDelete(const std::string& identity, bool isDelete) override;
    void deleteTaskOfCache(const std::string& identity) override;
    void downloadFailedOfTheTask_response(const std::string& identity,
                                          const std::optional<HttpError>& error) override;
    void reDownloadWithNoNeedToRequest(const std::string& identity) override;

  private:
    void add(std::string call);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    int progressReports_ = 0;
    std::optional<DownloadProgress> lastProgress_;
};

// The whole-book download engine on a fixture server, with the local database, Wi-Fi and a
// recording delegate. Books are real zips built by BookPackageBuilder, served with Range from
// the package host, their addresses from the content server's "meta" redirect. A fixture that
// has its own base (AppLaunchTest) mixes it in; others derive from DownloadTest.
//
//     const std::string zip = serveBook("7A1");
//     manager()->requestDownloadTheBookUrl_model("7A1", 1);
//     ASSERT_TRUE(waitForIdle());
//     EXPECT_EQ(delegate->calls(), (std::vector<std::string>{"location book_7A1", "cached book_7A1"}));
class DownloadHarness {
  public:
    explicit DownloadHarness(FixtureServer& server) : server_(server) {}

    // After the sandbox is set up: the tables, Wi-Fi and the delegate.
    void startDownloads();
    // Before the server stops: waits until idle, then lets the engine's clients go.
    void stopDownloads();

    static std::shared_ptr<V3_BooksOfDownloadManager> manager();

    // A small book of that code (two modules), as zip bytes.
    static std::string bookZip(const std::string& code);
    // The builder's book as zip bytes.
    static std::string zipBytes(const BookPackageBuilder& book);
    static std::string metaPath(const std::string& code) {
        return bookResourcePath(code, endpoint::kBookMetaResource);
    }
    static std::string packagePath(const std::string& code) { return "/images/" + code + "-all.zip"; }
    std::string packageUrl(const std::string& code) const { return server_.url(packagePath(code)); }
    // Serves the package (the book's zip unless given) and the meta redirect to it; answers
    // the bytes served.
    std::string serveBook(const std::string& code, std::optional<Reply> package = std::nullopt);

    // Rows and files as an earlier run left them.
    static void addBookRow(const std::string& bookId, const std::string& code, const std::string& units);
    // A shelf row of that user (0: the signed-out shelf).
    static void addShelfRow(std::int32_t userId, const std::string& bookId, const std::string& code,
                            std::int32_t lastReadPage = 0, double lastReadTime = 0);
    // A download row of the book with its three locations.
    static std::shared_ptr<RecordOfModelKindsDownload> seedDownload(const std::string& code,
                                                                    std::int64_t state,
                                                                    const std::string& url = "");
    // Resume data of a partial download of `content`: its first `bytes` bytes.
    static void seedResumeFile(const std::string& code, const std::string& url, const std::string& content,
                               std::size_t bytes);
    static void seedBookFolder(const std::string& code);
    static void seedZip(const std::string& code);

    static std::shared_ptr<RecordOfModelKindsDownload> row(const std::string& code);
    static std::optional<std::int64_t> stateOf(const std::string& code);
    static bool exists(const std::string& path);
    static std::string tempOf(const std::string& code);
    static std::string zipOf(const std::string& code);
    static std::string folderOf(const std::string& code);
    // Partial downloads kept by the HTTP client for resuming.
    static std::size_t partialDownloads();

    std::shared_ptr<RecordingDownloadDelegate> delegate = std::make_shared<RecordingDownloadDelegate>();

  protected:
    FixtureServer& server_;
};

// Counts the calls of a pair of callbacks without arguments (a pause's or a resume's), from
// any thread; copies of the callbacks share the counts.
class DoneCounts {
  public:
    std::function<void()> success() const {
        return [counts = counts_] { ++counts->successes; };
    }
    std::function<void()> failure() const {
        return [counts = counts_] { ++counts->failures; };
    }
    int successes() const { return counts_->successes; }
    int failures() const { return counts_->failures; }
    int calls() const { return successes() + failures(); }

  private:
    struct Counts {
        std::atomic<int> successes{0};
        std::atomic<int> failures{0};
    };
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};

class DownloadTest : public ApiTest, public DownloadHarness {
  protected:
    DownloadTest() : DownloadHarness(server) {}
    void SetUp() override {
        ApiTest::SetUp();
        startDownloads();
    }
    void TearDown() override {
        stopDownloads();
        ApiTest::TearDown();
    }
};

}  // namespace parlivo::testing
