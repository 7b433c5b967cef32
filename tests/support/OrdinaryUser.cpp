/*
 * Gives test work the file permission checks of an ordinary user even when the tests run as root.
 * One function changes a fresh thread, the other supplies a command prefix for a new program, and
 * both leave things alone unless the effective user is root.
 */
#include "tests/support/OrdinaryUser.h"

#include <exception>
#include <stdexcept>
#include <thread>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace parlivo::testing {

namespace {

// Takes the capabilities that pass over file modes out of the calling thread's effective set.
void dropPermissionOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) {
        throw std::runtime_error("cannot read the thread's capabilities");
    }
    // Version 3 sets span two 32-bit words, so the index picks the word and the mask the bit:
    // CAP_DAC_OVERRIDE is 1, hence word 0, mask 2.
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    }
    if (::syscall(SYS_capset, &header, data) != 0) {
        throw std::runtime_error("cannot drop the thread's capabilities");
    }
}

}  // namespace

void asOrdinaryUser(const std::function<void()>& work) {
    std::exception_ptr thrown;
    std::thread([&] {
        try {
            if (::geteuid() == 0) {
                dropPermissionOverrides();
            }
            work();
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it is carried
            // across the join.
            thrown = std::current_exception();
        }
    }).join();
    if (thrown) {
        std::rethrow_exception(thrown);
    }
}

const char* ordinaryUserLauncher() {
    return ::geteuid() == 0 ? "setpriv --bounding-set -dac_override,-dac_read_search " : "";
}

}  // namespace parlivo::testing
