#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/SingleInstance.h"

namespace parlivo::testing {

// 2026-03-02 10:00:00 in Shanghai (02:00:00 UTC), the time every test starts at.
inline constexpr double kTestStartTime = 1772416800.0;

// A time on the device's clock face (in its zone when called), to the minute.
double localTime(int year, int month, int day, int hour, int minute);

// Each test gets its own sandbox in a temporary folder, a manual clock at kTestStartTime,
// the Shanghai time zone and the zh_CN locale, and fresh single instances.
class SandboxTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Again after the test's own members are gone: one that reaches a singleton as it goes (a
    // screen leaving its observers) makes it anew in this home, which would be left behind.
    ~SandboxTest() override;

    const std::string& home() const { return home_; }
    ManualClock& clock() { return *clock_; }

  private:
    void removeHome();

    std::string home_;
    std::shared_ptr<ManualClock> clock_;
};

}  // namespace parlivo::testing
