#pragma once

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "fixtures/FixtureServer.h"
#include "platform/core/MainLoop.h"
#include "platform/net/HttpClient.h"
#include "tests/support/CallbackOutcome.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {

// A sandbox with a fixture server and a client; the client goes before the server stops.
class NetTest : public SandboxTest {
  protected:
    void TearDown() override {
        client.reset();
        server.stop();
        SandboxTest::TearDown();
    }

    // Waits (pumping the main loop) for a condition that the transfer thread brings about.
    static bool eventually(const std::function<bool()>& condition) {
        return MainLoop::main().runUntil(condition, 20);
    }

    static std::unique_ptr<HttpClient> clientWithTimeout(double seconds) {
        HttpClientConfiguration configuration;
        configuration.timeoutSeconds = seconds;
        return std::make_unique<HttpClient>(configuration);
    }

    FixtureServer server;
    std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>();
};

// What a request's callbacks received.
using RequestOutcome = CallbackOutcome<HttpReply>;

using StartRequest = std::function<std::shared_ptr<HttpTask>(HttpClient::Success, HttpClient::Failure)>;

// Starts a request whose callbacks record into the outcome, and waits for one of them.
inline RequestOutcome await(const StartRequest& start) {
    RequestOutcome outcome;
    start(outcome.success(), outcome.failure());
    EXPECT_TRUE(MainLoop::main().runUntil([&] { return outcome.calls() > 0; }, 20));
    return outcome;
}

}  // namespace parlivo::testing
