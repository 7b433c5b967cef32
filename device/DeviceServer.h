#pragma once

#include <memory>
#include <string>

#include "device/DeviceOptions.h"
#include "fixtures/FixtureReply.h"

namespace parlivo {

// The servers the device talks to: the one named with --server, else those of the settings
// file, else (unless offline) a local server on 127.0.0.1 that plays them from the project's
// fixtures (testing::SampleServer), as a test does. The application's built-in addresses are
// never changed: the settings point elsewhere. Lives as long as the application runs.
class DeviceServer {
  public:
    // After the settings are loaded. Answers the line that tells the person about a local server
    // (empty when none was started).
    std::string setUp(const DeviceOptions& options);

    // The local server's base address, empty when none runs.
    std::string localUrl() const;

  private:
    std::unique_ptr<testing::FixtureRoutes> local_;
};

}  // namespace parlivo
