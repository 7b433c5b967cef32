#pragma once

namespace parlivo::testing {

// The one wait for work in flight. Pumps the main loop in real time until no party of
// BusyRegistry is busy (HTTP requests and downloads until their last callback, package
// unpacking, download steps, the messaging service's calls and deliveries), the loop has nothing ready to run
// and no view of the key window is left marked for the layout or the display pass (the passes run
// again while one marks views anew, and the wait goes on when they started more work). So the
// test's screens are laid out when it returns: nothing else is needed before reading them. When
// `limitSeconds` pass first it adds a test failure naming who is still busy, with the
// screen, and answers false.
//
// The manual clock does not move: timers that are not yet due stay waiting (the driver's
// advanceClock moves it). This is how a test shows that nothing was sent (wait, then read the
// fixture server's requests), and the wait for "the reply has arrived and the screen shows it".
bool waitForIdle(double limitSeconds = 20);

// Makes every explicit Driver::settle() fail the test, at the settle's line, when counted work
// is still in flight after it, naming the busy parties with the screen as a wait that runs out
// does: settle waits for no other thread, so what follows would read the screen by luck. Such
// a test means waitForIdle(), or Driver::settleMidFlight() for a look while the work is under
// way on purpose (a reply held at the server). SandboxTest sets it up for each test.
void failSettlesLeavingWorkInFlight();

}  // namespace parlivo::testing
