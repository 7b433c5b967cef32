#pragma once

namespace parlivo::ui {

// Animations complete at once here; what they were asked to last is kept for tests: the
// duration, in seconds, of the last animation begun on the main thread (0 before any).
double lastAnimationDuration();

}  // namespace parlivo::ui
