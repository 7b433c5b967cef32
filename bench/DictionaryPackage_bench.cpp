// Installing a large dictionary package from the fixture server on 127.0.0.1: through
// CDNDownloader (transfer, copy into the dictionary folder, unpacking), and with the `curl -o`
// and `unzip -qo` commands on the same package, in the same run.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchSandbox.h"
#include "download/engine/CDNDownloader.h"
#include "fixtures/FixtureServer.h"
#include "fixtures/packages/StudyPackages.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace parlivo;
using testing::FixtureServer;
using testing::Reply;
using testing::StudyPackages;

constexpr std::size_t kWords = 6000;
constexpr int kSenses = 12;

// What both benchmarks share: one sandbox, one server and one package, so they install the same
// bytes from the same place.
struct DictionarySetup {
    FixtureServer server;
    std::size_t packageSize = 0;

    DictionarySetup() {
        // A constructor has no result to return, so a failed sandbox is reported by throwing,
        // before the server is given anything to serve.
        if (!bench::setUpTemporarySandbox("dict-install")) {
            throw std::runtime_error("no temporary sandbox");
        }
        MainLoop::main().bindToCurrentThread();
        const std::string zip = StudyPackages::dictionaryZip(kWords, kSenses);
        packageSize = zip.size();
        server.on("GET", StudyPackages::kDictPath, Reply::file(zip));
    }
};

DictionarySetup& dictionarySetup() {
    // Built on the first call, which both benchmarks make before their loops, so generating the
    // package is never timed.
    static DictionarySetup instance;
    return instance;
}

void BM_InstallDictionary_CDNDownloader(benchmark::State& state) {
    auto& shared = dictionarySetup();
    for (auto _ : state) {
        state.PauseTiming();
        // Removed with the clock stopped, so each pass installs into an empty place.
        fs::remove_all(ConfigGlobal::cachePathDict());
        state.ResumeTiming();
        bool done = false;
        bool failed = false;
        CDNDownloader::downloadGrammarOrDictWithUrlStr_type_resumeData_progress_success_failure(
            shared.server.url(StudyPackages::kDictPath), "1", {}, nullptr,
            [&](const std::string&) { done = true; },
            [&](const HttpError&) {
                // Failure also sets done, so the wait below ends at once instead of running to its
                // limit.
                failed = true;
                done = true;
            });
        // Runs the main loop on this thread until a callback sets done. If the limit passes first,
        // done is still false and the check below reports it.
        MainLoop::main().runUntil([&] { return done; }, 300);
        if (failed || !done) {
            state.SkipWithError("the dictionary was not installed");
            break;
        }
    }
    state.counters["package_MB"] = static_cast<double>(shared.packageSize) / (1024 * 1024);
    // Counts the packed size, not the unpacked one. The command benchmark does the same, so their
    // throughputs can be compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * shared.packageSize));
}

// The three commands are chained with &&, so a failing step stops the rest and gives a non-zero
// status. With -f, curl fails on an HTTP error instead of saving the error page for unzip to read.
void BM_InstallDictionary_CurlThenUnzip(benchmark::State& state) {
    auto& shared = dictionarySetup();
    // Read only after dictionarySetup() has put the sandbox in place.
    const std::string zip = Sandbox::current().tmpPath() + "curl-dict.zip";
    const std::string folder = Sandbox::current().tmpPath() + "curl-dict";
    const std::string command = "curl -s -f -o " + zip + " " + shared.server.url(StudyPackages::kDictPath) +
                                " && unzip -qo " + zip + " -d " + folder + " && rm " + zip;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl or unzip failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * shared.packageSize));
}

}  // namespace

// Wall time, because the transfer and the child processes' work would not show in this thread's
// processor time.
BENCHMARK(BM_InstallDictionary_CDNDownloader)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_InstallDictionary_CurlThenUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
