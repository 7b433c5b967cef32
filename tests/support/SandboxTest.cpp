/*
 * Builds a private home and a fixed clock, zone and locale around each test, then takes them down.
 * Single instances are reset before the sandbox moves to the new home, and again before that home
 * is deleted.
 */
#include "tests/support/SandboxTest.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/Calendar.h"
#include "platform/core/DeviceSettings.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/ui/Driver.h"
#include "tests/support/HelperFolder.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {

void SandboxTest::SetUp() {
    char pattern[] = "/tmp/parlivo-test-XXXXXX";
    // On failure the assertion leaves SetUp with home_ still empty, so the later removal has no
    // folder to delete.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    resetSingletonsForTesting();
    MainLoop::main().bindToCurrentThread();
    Sandbox::setUp(home_);
    clock_ = std::make_shared<ManualClock>(kTestStartTime);
    Clock::install(clock_);
    DeviceSettings::setTimeZoneId("Asia/Shanghai");
    DeviceSettings::setLocaleId("zh_CN");
    useTheBuiltHelpers();
    failSettlesLeavingWorkInFlight();
}

void SandboxTest::TearDown() {
    ui::Driver::setSettleCheck(nullptr);
    removeHome();
    // The manual clock stays installed until the instances are reset and the home is gone.
    Clock::resetForTesting();
}

SandboxTest::~SandboxTest() {
    removeHome();
}

void SandboxTest::removeHome() {
    resetSingletonsForTesting();
    // The destructor repeats this after TearDown; a missing folder is no error, and other failures
    // are ignored instead of thrown.
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

// The current zone decides the result: in Asia/Shanghai, 2026-03-02 10:00 gives 1772416800, which
// is kTestStartTime.
double localTime(int year, int month, int day, int hour, int minute) {
    DateComponents components;
    components.year = year;
    components.month = month;
    components.day = day;
    components.hour = hour;
    components.minute = minute;
    components.second = 0;
    return Calendar::current().dateFromComponents(components).value();
}

}  // namespace parlivo::testing
