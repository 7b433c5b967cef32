// Downloads one 100 MB file from the fixture server on 127.0.0.1 with HttpClient and with the
// curl command, in the same run, to the same folder on disk (under /tmp, or $PARLIVO_BENCH_DIR
// when /tmp is in memory). HttpClient always writes a new temporary file, which it deletes after
// the completion handler.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "fixtures/FixtureServer.h"
#include "platform/core/MainLoop.h"
#include "platform/net/HttpClient.h"

namespace {

using parlivo::testing::FixtureServer;
using parlivo::testing::Reply;

constexpr std::size_t kDownloadFileSize = 100 * 1024 * 1024;

struct DownloadSetup {
    FixtureServer server;
    std::string folder;

    DownloadSetup() {
        std::string content(kDownloadFileSize, '\0');
        for (std::size_t i = 0; i < content.size(); ++i) {
            content[i] = static_cast<char>(i * 131 + i / 4099);
        }
        server.on("GET", "/big.zip", Reply::file(std::move(content)));
        const char* base = std::getenv("PARLIVO_BENCH_DIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/parlivo-http-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder under " + pattern);
        }
        folder = pattern;
    }
    ~DownloadSetup() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

DownloadSetup& downloadSetup() {
    static DownloadSetup instance;
    return instance;
}

void BM_Download100MB_HttpClient(benchmark::State& state) {
    auto& shared = downloadSetup();
    parlivo::HttpClientConfiguration configuration;
    configuration.downloadFolder = shared.folder;
    parlivo::HttpClient client(configuration);
    for (auto _ : state) {
        bool done = false;
        bool failed = false;
        parlivo::HttpClient::DownloadHandlers handlers;
        handlers.completion = [&](const auto&, const std::optional<parlivo::HttpError>& error) {
            failed = error.has_value();
            done = true;
        };
        client.download(shared.server.url("/big.zip"), handlers);
        parlivo::MainLoop::main().runUntil([&] { return done; }, 120);
        if (failed) {
            state.SkipWithError("download failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadFileSize));
}

// Argument 0: curl writes a new file each time; 1: it writes over the previous download, as
// when a package is fetched again.
void BM_Download100MB_CurlCommand(benchmark::State& state) {
    auto& shared = downloadSetup();
    const bool overExisting = state.range(0) != 0;
    const std::string file = shared.folder + "/curl.out";
    const std::string command = "curl -s -f -o " + file + " " + shared.server.url("/big.zip");
    std::filesystem::remove(file);
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
            break;
        }
        if (!overExisting) {
            state.PauseTiming();
            std::filesystem::remove(file);
            state.ResumeTiming();
        }
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadFileSize));
}

}  // namespace

BENCHMARK(BM_Download100MB_HttpClient)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Download100MB_CurlCommand)
    ->ArgName("over_existing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
