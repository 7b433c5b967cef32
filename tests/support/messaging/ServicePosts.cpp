/*
 * Stamps a message, hands it to the in-process messaging service and waits for idle, so the caller
 * can check the outcome at once.
 */
#include "tests/support/messaging/ServicePosts.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImLocalService.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {

void postFromService(const std::string& from, const std::shared_ptr<ImMessage>& message,
                     const ImSession& session) {
    if (message->messageId.empty()) {
        message->messageId = Device::makeUuid();
    }
    message->from = from;
    message->session = session;
    message->timestamp = Clock::currentTime();
    // A failed assertion leaves this function alone: the wait is skipped and the calling test goes
    // on.
    ASSERT_EQ(ImLocalService::shared()->postMessage(*message), std::nullopt);
    waitForIdle();
}

}  // namespace parlivo::testing
