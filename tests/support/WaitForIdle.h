#pragma once

namespace parlivo::testing {

// The one wait for work in flight. Pumps the main loop in real time until no party of
// BusyRegistry is busy (HTTP requests and downloads until their last callback, package
// unpacking, download steps, the messaging service's calls and deliveries), the loop has nothing ready to run
// and the key window's layout and display passes are done, and again when the passes started more work. When
// `limitSeconds` pass first it adds a test failure naming who is still busy, with the
// screen, and answers false.
//
// The manual clock does not move: timers that are not yet due stay waiting (the driver's
// advanceClock moves it). This is how a test shows that nothing was sent (wait, then read the
// fixture server's requests), and the wait for "the reply has arrived and the screen shows it".
bool waitForIdle(double limitSeconds = 20);

}  // namespace parlivo::testing
