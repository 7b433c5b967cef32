/*
 * Checks the form and variety of the UUIDs that Device makes, and that the model and vendor
 * identifier belong to one shared device. isVersion4Uuid serves both tests as the measure of a
 * well-formed identifier.
 */
#include "platform/core/Device.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using DeviceTest = testing::SandboxTest;

// XXXXXXXX-XXXX-4XXX-VXXX-XXXXXXXXXXXX in upper-case hex: version 4 in the third group, the
// RFC 4122 variant (V is 8, 9, A or B) in the fourth.
bool isVersion4Uuid(const std::string& uuid) {
    // The length is tested first, which keeps the reads at 14 and 19 inside the string.
    if (uuid.size() != 36 || uuid[14] != '4' || std::string("89AB").find(uuid[19]) == std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The four dash positions must hold a dash and the others an upper-case hex digit, so a
        // lower-case letter fails.
        if (dash ? uuid[i] != '-' : std::string("0123456789ABCDEF").find(uuid[i]) == std::string::npos) {
            return false;
        }
    }
    return true;
}

TEST_F(DeviceTest, UuidsAreRandomVersion4InUpperCase) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const auto uuid = Device::makeUuid();
        EXPECT_TRUE(isVersion4Uuid(uuid)) << uuid;
        seen.insert(uuid);
    }
    // A set drops duplicates, so a repeated UUID would leave fewer than 50.
    EXPECT_EQ(seen.size(), 50u);
}

TEST_F(DeviceTest, VendorIdentifierIsStableForTheRun) {
    auto& device = Device::current();
    EXPECT_EQ(device.model(), "iPhone");
    const auto identifier = device.identifierForVendor();
    EXPECT_TRUE(isVersion4Uuid(identifier)) << identifier;
    EXPECT_EQ(Device::current().identifierForVendor(), identifier);

    // Written through the reference and read through a new call to current(), so both have to
    // reach the same object.
    device.setModel("iPad");
    device.setIdentifierForVendor("00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(Device::current().model(), "iPad");
    EXPECT_EQ(Device::current().identifierForVendor(), "00000000-0000-4000-8000-000000000000");
}

}  // namespace
}  // namespace parlivo
