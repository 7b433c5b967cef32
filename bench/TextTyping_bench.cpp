// Typing a long text as the device's `type` does, keystroke by keystroke through the driver: into
// a text field and into a text view, 4,000 to 32,000 characters (letters, spaces and Chinese). The
// fitted complexity says whether a keystroke costs more the longer the text before it.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchSandbox.h"
#include "platform/core/MainLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace parlivo {
namespace {

bool prepareWindow() {
    static const bool ready = [] {
        if (!bench::setUpTemporarySandbox("typing")) {
            return false;
        }
        MainLoop::main().bindToCurrentThread();
        ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Phone);
        return true;
    }();
    return ready;
}

std::string textOf(std::size_t characters) {
    static const std::string pattern[] = {"G", "o", "o", "d", " ", "早", "上", "好", "!", " "};
    std::string text;
    for (std::size_t index = 0; index < characters; ++index) {
        text += pattern[index % std::size(pattern)];
    }
    return text;
}

// A fresh input of the kind on a fresh window, given the keyboard, then the whole text typed.
template <class Input>
void typeInto(benchmark::State& state) {
    if (!prepareWindow()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    const std::string text = textOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const auto window = ui::Window::create();
        const auto input = Input::create({10, 10, 300, 200});
        window->addSubview(input);
        ui::Driver driver(window);
        input->becomeFirstResponder();
        state.ResumeTiming();
        driver.type(text);
        benchmark::DoNotOptimize(input->text().size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_TypeIntoTextField(benchmark::State& state) {
    typeInto<ui::TextField>(state);
}
BENCHMARK(BM_TypeIntoTextField)
    ->RangeMultiplier(2)
    ->Range(4000, 32000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_TypeIntoTextView(benchmark::State& state) {
    typeInto<ui::TextView>(state);
}
BENCHMARK(BM_TypeIntoTextView)
    ->RangeMultiplier(2)
    ->Range(4000, 32000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parlivo
