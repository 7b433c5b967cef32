#pragma once

namespace parlivo {

// While a launch builds its first screen, work beside it that would take the dynamic loader's
// lock for long (loading a library and the libraries it brings) waits until the screen is out:
// the main thread takes the same lock to start a thread and would otherwise wait for the whole
// load. Held for the span of a scope; while no hold is alive, waiting returns at once.
class FirstScreenHold {
  public:
    FirstScreenHold();
    // The first screen is out.
    ~FirstScreenHold();
    FirstScreenHold(const FirstScreenHold&) = delete;
    FirstScreenHold& operator=(const FirstScreenHold&) = delete;

    // Returns once no hold is alive. Never called on the thread that holds one.
    static void waitUntilReleased();
};

}  // namespace parlivo
