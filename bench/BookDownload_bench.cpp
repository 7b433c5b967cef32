// Installing a 100 MB book of 2,000 files from the fixture server on 127.0.0.1: through the
// whole-book download manager (address request, row, transfer, copy, staged unpacking, library
// rows), and with HttpClient plus ZipExtractor alone, in the same run.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "api/SignRequestParameters.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "fixtures/FixtureServer.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ServerSettings.h"
#include "foundation/store/DBInit.h"
#include "library/ModelBookStoreShare.h"
#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/zip/ZipExtractor.h"
#include "platform/zip/ZipWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace parlivo;
using testing::FixtureServer;
using testing::Reply;

constexpr int kFiles = 2000;
constexpr std::size_t kFileSize = 50 * 1024;  // pictures and recordings: they do not compress
constexpr const char* kCode = "BENCH1";

// Reports only the end of a book.
class EndOfBook : public V3_BooksOfDownloadManagerDelegate {
  public:
    void requestTheBookLocationResult_withIdentity(const std::string&, const std::string&) override {}
    void requestTheBookLocationResultFailed_response(const std::string&,
                                                     const std::optional<HttpError>&) override {
        failed = true;
    }
    void downloadTheProgressOfTheTask_downProgressObj(const std::string&, const DownloadProgress&) override {}
    void cacheSuccessOfTheTask_response(const std::string&, const std::optional<std::string>&) override {
        done = true;
    }
    void cacheDataIsHasDelete_isDelete(const std::string&, bool) override {}
    void deleteTaskOfCache(const std::string&) override {}
    void downloadFailedOfTheTask_response(const std::string&, const std::optional<HttpError>&) override {
        failed = true;
    }

    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

struct Setup {
    std::string home;
    FixtureServer server;
    std::string zip;

    Setup() {
        char pattern[] = "/tmp/parlivo-book-bench-XXXXXX";
        home = mkdtemp(pattern);
        MainLoop::main().bindToCurrentThread();
        Sandbox::setUp(home);
        auto& settings = Settings::shared();
        settings.set(kContentServerSetting, server.url("/"));
        settings.set(kPackageHostSetting, server.url(""));
        settings.set(kContentSignKeySetting, "0123456789abcdef0123456789abcdef");
        ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
        DBInit::dbInit();

        const std::string path = home + "/book.zip";
        ZipWriter writer;
        writer.open(path);
        std::mt19937 generator(3);
        std::string bytes(kFileSize, '\0');
        for (int i = 0; i < kFiles; ++i) {
            for (char& byte : bytes) {
                byte = static_cast<char>(generator() & 0xff);
            }
            writer.addData("data/" + std::to_string(i % 40) + "/" + std::to_string(i) + ".png", bytes,
                           ZipMethod::Store);
        }
        writer.close();
        zip = fileio::readFile(path).value_or("");
        fs::remove(path);
        server.on("GET", "/images/" + std::string(kCode) + "-all.zip", Reply::file(zip));
        server.on("GET", "/api/v1/books/" + std::string(kCode) + "/meta",
                  Reply::redirect(server.url("/images/" + std::string(kCode) + "-all.zip")));
        ModelBookStoreShare book;
        book.setBookId("bench");
        book.setBookCode(kCode);
        book.setBookUnits("MODULE 1");
        book.insert();
    }
    ~Setup() {
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
};

Setup& setup() {
    static Setup instance;
    return instance;
}

void BM_InstallBook100MB_Manager(benchmark::State& state) {
    setup();
    const auto manager = V3_BooksOfDownloadManager::shareManagerOfDownloadBook();
    const std::string folder = ConfigGlobal::cachePathBooks() + "/" + kCode;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        auto delegate = std::make_shared<EndOfBook>();
        manager->setDelegate(delegate);
        state.ResumeTiming();
        manager->requestDownloadTheBookUrl_model(kCode, 1);
        MainLoop::main().runUntil([&] { return delegate->done || delegate->failed; }, 300);
        if (!delegate->done) {
            state.SkipWithError("the book was not installed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup().zip.size()));
}

void BM_InstallBook100MB_HttpClientAndZipExtractor(benchmark::State& state) {
    auto& shared = setup();
    HttpClient client;
    const std::string zip = shared.home + "/direct.zip";
    const std::string folder = shared.home + "/direct";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
        bool done = false;
        bool failed = false;
        HttpClient::DownloadHandlers handlers;
        handlers.destination = [&](const std::string&, const auto&) { return zip; };
        handlers.completion = [&](const auto&, const std::optional<HttpError>& error) {
            failed = error.has_value();
            done = true;
        };
        client.download(shared.server.url("/images/" + std::string(kCode) + "-all.zip"), handlers);
        MainLoop::main().runUntil([&] { return done; }, 300);
        ZipExtractor extractor;
        if (failed || !extractor.open(zip).ok() || !extractor.extractAll(folder, true).ok()) {
            state.SkipWithError("the book was not installed");
            break;
        }
        extractor.close();
        fs::remove(zip);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * shared.zip.size()));
}

}  // namespace

BENCHMARK(BM_InstallBook100MB_Manager)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_InstallBook100MB_HttpClientAndZipExtractor)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
