#pragma once

namespace parlivo::testing {

// Pumps the main loop in real time until no HTTP transfer of any client is in flight (each
// started request or download has had its last callback) and the loop has nothing ready to
// run. When `limitSeconds` pass first it adds a test failure showing the screen, and answers
// false. The manual clock does not move: timers that are not yet due stay waiting.
//
// This is how a test shows that nothing was sent: wait, then read the fixture server's
// requests. It is also the wait for "the reply has arrived and the screen has shown it".
bool waitForNetwork(double limitSeconds = 20);

// As waitForNetwork, and until no package unpacks (the grammar library, the dictionary, a
// module package left in the books folder): a package is unpacked after its transfer has ended,
// and answers its requester through the main loop.
bool waitForPackageDownloads(double limitSeconds = 20);

}  // namespace parlivo::testing
