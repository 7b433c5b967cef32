/*
 * Holds the model name and vendor identifier of one shared device object. Both are read and
 * replaced under the same mutex and returned as copies, so callers never hold a reference into
 * guarded state. The identifier starts as a fresh UUID built from the kernel's random bytes.
 */
#include "platform/core/Device.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include <sys/random.h>

#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

constexpr const char* kDefaultModel = "iPhone";

}  // namespace

Device::Device() : model_(kDefaultModel), identifierForVendor_(makeUuid()) {}

Device& Device::current() {
    return *SingleInstance<Device>::get([] { return std::shared_ptr<Device>(new Device()); });
}

std::string Device::model() const {
    std::lock_guard lock(mutex_);
    return model_;
}

void Device::setModel(std::string model) {
    std::lock_guard lock(mutex_);
    model_ = std::move(model);
}

std::string Device::identifierForVendor() const {
    std::lock_guard lock(mutex_);
    return identifierForVendor_;
}

void Device::setIdentifierForVendor(std::string identifier) {
    std::lock_guard lock(mutex_);
    identifierForVendor_ = std::move(identifier);
}

std::string Device::makeUuid() {
    std::array<std::uint8_t, 16> bytes{};
    // The kernel's generator: every launch makes one, and no library needs loading for it.
    ssize_t got = -1;
    // A call interrupted by a signal is repeated; another error or a short read throws below.
    do {
        got = getrandom(bytes.data(), bytes.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("no random bytes for a UUID");
    }
    // Keeps the low four bits and fixes the high ones: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Only the top two bits are fixed: 0xFF becomes 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes group the digits 8-4-4-4-12: 32 digits and 4 hyphens make the
        // 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace parlivo
