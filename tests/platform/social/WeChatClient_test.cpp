/*
 * Registers with the shared client twice, first with an empty id, which is refused and leaves it
 * unregistered, then with a full one. Both attempts log the same line, with the description only,
 * so the log doesn't tell them apart.
 */
#include "platform/social/WeChatClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

using WeChatClientTest = testing::SandboxTest;

TEST_F(WeChatClientTest, RegistrationKeepsTheIdOutOfTheLogAndRefusesAnEmptyOne) {
    auto& client = WeChatClient::shared();
    EXPECT_FALSE(client.registerApp("", "demo 2.0"));
    EXPECT_FALSE(client.isRegistered());

    EXPECT_TRUE(client.registerApp("wx5d3f8a1c27e94b60", "demo 2.0"));
    EXPECT_TRUE(client.isRegistered());
    EXPECT_EQ(client.appId(), "wx5d3f8a1c27e94b60");
    EXPECT_EQ(client.description(), "demo 2.0");
    EXPECT_THAT(client.callLog().calls(),
                ElementsAre("WeChatClient.registerApp(demo 2.0)", "WeChatClient.registerApp(demo 2.0)"));
}

}  // namespace
}  // namespace parlivo
