// Converting a 60-second reading to MP3 as voice evaluation does after each scored sentence
// (VoiceParser::audio_PCMtoMP3), against the `lame` command on the same samples with the same
// settings: raw 16-bit little-endian input read as two channels at 8 kHz, constant bit rate.
// Both run in each iteration; the benchmark's time is ours, "lame_ms" the command's (its
// process start included, as the price of using it), "ratio" ours over the command's. Every
// iteration checks that both MP3s hold the same number of frames.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "bench/BenchSandbox.h"
#include "platform/core/Sandbox.h"
#include "platform/media/AudioDuration.h"
#include "tests/support/speech/RawRecording.h"
#include "voice/data/VoiceParser.h"

extern char** environ;

namespace parlivo {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr double kReadingSeconds = 60;
constexpr double kMp3FrameSeconds = 576.0 / 8000;

void writeFile(const std::string& path, const Data& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The MPEG frames of an MP3 file, none when it holds none.
std::optional<long> mp3Frames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const auto seconds = audioDuration(bytes);
    return seconds ? std::optional(std::lround(*seconds / kMp3FrameSeconds)) : std::nullopt;
}

// Runs lame without a shell, its messages discarded; true when it succeeded.
bool runLame(const std::string& input, const std::string& output) {
    std::vector<std::string> arguments{
        "lame", "--quiet",  "--noreplaygain",  "-r",    "-s",  "8",   "--bitwidth",
        "16",   "--signed", "--little-endian", "--cbr", input, output};
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "lame", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

void BM_RecordingToMp3AgainstLame(benchmark::State& state) {
    if (!bench::setUpTemporarySandbox("mp3")) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    const auto samples = testing::readingSamples(kReadingSeconds);
    const auto recording = testing::rawRecording(samples);
    ModelContentMenuAction action;
    action.name = "跟读";
    action.fileName = "bench";
    const auto raw = VoiceParser::recordFilePathWithAction_row(action, 0);
    const auto lameInput = Sandbox::current().tmpPath() + "reading.raw";
    const auto lameOutput = Sandbox::current().tmpPath() + "reading.mp3";
    writeFile(lameInput, testing::pcmBytes(samples));

    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        writeFile(raw, recording);
        auto start = SteadyClock::now();
        const auto mp3 = VoiceParser::audio_PCMtoMP3(raw);
        const double oursNow = secondsSince(start);
        start = SteadyClock::now();
        const bool lameRan = runLame(lameInput, lameOutput);
        const double theirsNow = secondsSince(start);
        state.SetIterationTime(oursNow);
        ours += oursNow;
        theirs += theirsNow;

        if (mp3.empty() || !lameRan) {
            state.SkipWithError(mp3.empty() ? "the conversion failed"
                                            : "lame failed (package lame installed?)");
            break;
        }
        const auto frames = mp3Frames(mp3);
        if (!frames || frames != mp3Frames(lameOutput)) {
            state.SkipWithError("the two MP3s differ in their number of frames");
            break;
        }
        state.counters["frames"] = static_cast<double>(*frames);
    }
    const auto iterations = static_cast<double>(state.iterations());
    if (iterations > 0 && theirs > 0) {
        state.counters["lame_ms"] = theirs * 1000 / iterations;
        state.counters["ratio"] = ours / theirs;
    }
}
BENCHMARK(BM_RecordingToMp3AgainstLame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
}  // namespace parlivo
