// What the call and whiteboard screens do for each picture: a 640 × 480 frame of the peer's
// camera from its arrival to its pixels in the 640 × 960 backing of a 320 × 480-point video view
// (the render thread's queue, three planes uploaded, the colour conversion), and a whiteboard
// packet of 30,000 characters read for a 320-point board, its lines handed to the board and its
// path built as the next redraw builds it.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchSandbox.h"
#include "messaging/calls/KOVAGLView.h"
#include "messaging/whiteboard/KOVACADisplayLinkHolder.h"
#include "messaging/whiteboard/KOVAWhiteboardCmds.h"
#include "messaging/whiteboard/KOVAWhiteboardDrawView.h"
#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"
#include "platform/im/ImNetCallService.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/ShapeLayer.h"

namespace parlivo {
namespace {

constexpr int kCallPicturesFrameWidth = 640;
constexpr int kCallPicturesFrameHeight = 480;
constexpr std::size_t kCallPicturesPacketCharacters = 30000;
constexpr unsigned kCallPicturesBoardWidth = 320;
constexpr std::chrono::seconds kCallPicturesWait{5};

// A fresh process state with the main loop on this thread and the application active, as the
// video view draws only then.
bool callPicturesSetUp(const std::string& name) {
    resetSingletonsForTesting();
    MainLoop::main().bindToCurrentThread();
    if (!bench::setUpTemporarySandbox(name)) {
        return false;
    }
    ui::Application::sharedApplication().launch(std::make_shared<ui::ApplicationDelegate>());
    return ui::Application::sharedApplication().applicationState() == ui::Application::State::Active;
}

void BM_VideoFrameThroughTheRenderThread(benchmark::State& state) {
    if (!callPicturesSetUp("video-frame")) {
        state.SkipWithError("no sandbox or application");
        return;
    }
    {
        const auto view = ui::make<KOVAGLView>(ui::Rect{0, 0, 320, 480});
        // Mid grey with some colour, so the conversion works on every channel.
        const auto frame =
            ImVideoFrame::flat(kCallPicturesFrameWidth, kCallPicturesFrameHeight, 120, 100, 150).yuv;
        const std::clock_t processorStart = std::clock();
        for (auto _ : state) {
            const int drawn = view->drawnFrameCount();
            view->render_width_height(frame, kCallPicturesFrameWidth, kCallPicturesFrameHeight);
            // Watched in short sleeps, so the process's processor time is the render thread's.
            const auto deadline = std::chrono::steady_clock::now() + kCallPicturesWait;
            while (view->drawnFrameCount() == drawn && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            if (view->drawnFrameCount() == drawn) {
                state.SkipWithError("the frame was not drawn");
                break;
            }
            state.PauseTiming();
            MainLoop::main().runPending();
            state.ResumeTiming();
        }
        // Processor time of the whole process for each frame: the render thread's work, whatever
        // the machine's load does to the wall time.
        state.counters["cpu_ms_per_frame"] =
            benchmark::Counter(1000.0 * double(std::clock() - processorStart) / CLOCKS_PER_SEC,
                               benchmark::Counter::kAvgIterations);
        const auto pixels = view->snapshot();
        state.counters["backing_width"] = pixels.width;
        state.counters["backing_height"] = pixels.height;
        state.counters["dropped"] = view->tryLockErrorCount() + view->refusedFrameCount();
    }
    MainLoop::main().runPending();
    resetSingletonsForTesting();
}
BENCHMARK(BM_VideoFrameThroughTheRenderThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// Strokes of a start, moves and an end, each a short zig-zag across the board, up to the size,
// closed by the packet's id as every packet is.
std::string callPicturesPacket() {
    std::string packet;
    const std::string end = KOVAWhiteboardPacketEndCmd(1);
    for (int stroke = 0;; ++stroke) {
        std::string line;
        for (int point = 0; point < 40; ++point) {
            const int type = point == 0    ? KOVAWhiteboardCmdTypePointStart
                             : point == 39 ? KOVAWhiteboardCmdTypePointEnd
                                           : KOVAWhiteboardCmdTypePointMove;
            const ui::Point at{3.0 + point * 7.5, 10.0 + (stroke * 13 + point % 2 * 9) % 300};
            line += KOVAWhiteboardPointCmd(type, at, kCallPicturesBoardWidth);
        }
        if (packet.size() + line.size() + end.size() > kCallPicturesPacketCharacters) {
            break;
        }
        packet += line;
    }
    // Moves of the last stroke, then blanks before the id, fill the packet to the exact size.
    const std::string move =
        KOVAWhiteboardPointCmd(KOVAWhiteboardCmdTypePointMove, {100, 100}, kCallPicturesBoardWidth);
    while (packet.size() + move.size() + end.size() <= kCallPicturesPacketCharacters) {
        packet += move;
    }
    packet.append(kCallPicturesPacketCharacters - packet.size() - end.size(), ' ');
    return packet + end;
}

void BM_WhiteboardPacketParsedAndDrawn(benchmark::State& state) {
    if (!callPicturesSetUp("whiteboard-packet")) {
        state.SkipWithError("no sandbox or application");
        return;
    }
    const std::string packet = callPicturesPacket();
    std::size_t points = 0;
    {
        const auto link = ui::DisplayLink::displayLinkWithTarget({}, [](ui::DisplayLink&) {});
        for (auto _ : state) {
            state.PauseTiming();
            const auto board = ui::make<KOVAWhiteboardDrawView>(ui::Rect{0, 64, 320, 320});
            state.ResumeTiming();
            const auto actions = KOVAWhiteboardParseCmds(packet, kCallPicturesBoardWidth);
            points = 0;
            for (const auto& action : actions) {
                points += action.points.size();
                board->addPoints_isNewLine(action.points, action.isNewLine);
            }
            MainLoop::main().runPending();
            board->onDisplayLinkFire_duration_displayLink(*board->displayLinkHolder(),
                                                          ui::DisplayLink::kFrameDuration, *link);
            benchmark::DoNotOptimize(board->shapeLayer().path());
            if (board->shapeLayer().path().isEmpty()) {
                state.SkipWithError("nothing was drawn");
                break;
            }
        }
    }
    state.counters["characters"] = static_cast<double>(packet.size());
    state.counters["points"] = static_cast<double>(points);
    MainLoop::main().runPending();
    resetSingletonsForTesting();
}
BENCHMARK(BM_WhiteboardPacketParsedAndDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parlivo
