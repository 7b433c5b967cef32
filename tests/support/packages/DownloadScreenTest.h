#pragma once

#include "tests/support/packages/DownloadTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {

// A screen test whose downloads run against the fixture server: the download tables, Wi-Fi and
// the delegate set up before the test, the engine let go before the server stops.
class DownloadScreenTest : public ScreenTest, public DownloadHarness {
  protected:
    DownloadScreenTest() : DownloadHarness(server) {}
    void SetUp() override {
        ScreenTest::SetUp();
        startDownloads();
    }
    void TearDown() override {
        stopDownloads();
        ScreenTest::TearDown();
    }
};

}  // namespace parlivo::testing
