// A test's sandbox goes with the test, even when one of its members reaches a singleton as it
// goes (a screen leaving its observers), which makes the singleton anew in that sandbox.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

// A sandboxed test run by hand, whose last act reaches the messaging client as a screen's
// destructor would, after its tear-down.
class ReachesAClientAsItGoes : public SandboxTest {
  public:
    ~ReachesAClientAsItGoes() override { ImClient::instance(); }

    void TestBody() override {}
    using SandboxTest::home;
    using SandboxTest::SetUp;
    using SandboxTest::TearDown;
};

TEST(SandboxCleanupTest, NothingOfATestsSandboxOutlivesItsMembers) {
    std::string home;
    {
        ReachesAClientAsItGoes test;
        test.SetUp();
        home = test.home();
        test.TearDown();
    }
    EXPECT_FALSE(std::filesystem::exists(home)) << home << " was left behind";
}

}  // namespace
}  // namespace parlivo::testing
