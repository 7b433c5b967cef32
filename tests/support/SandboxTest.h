#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"

namespace parlivo::testing {

// 2026-03-02 10:00:00 in Shanghai (02:00:00 UTC), the time every test starts at.
inline constexpr double kTestStartTime = 1772416800.0;

// Clears every single instance of the system so the next use starts from nothing.
void resetSingletonsForTesting();

// Each test gets its own sandbox in a temporary folder, a manual clock at kTestStartTime,
// the Shanghai time zone and the zh_CN locale, and fresh single instances.
class SandboxTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& home() const { return home_; }
    ManualClock& clock() { return *clock_; }

  private:
    std::string home_;
    std::shared_ptr<ManualClock> clock_;
};

}  // namespace parlivo::testing
