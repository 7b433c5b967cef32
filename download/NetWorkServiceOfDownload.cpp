#include "download/NetWorkServiceOfDownload.h"

#include <mutex>

namespace parlivo {

namespace {

std::mutex& serviceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<NetWorkServiceOfDownload>& serviceSlot() {
    static std::shared_ptr<NetWorkServiceOfDownload> service;
    return service;
}

}  // namespace

std::shared_ptr<NetWorkServiceOfDownload> NetWorkServiceOfDownload::sharedNetworkServiceOfDownload() {
    std::lock_guard lock(serviceMutex());
    auto& service = serviceSlot();
    if (!service) {
        service = std::make_shared<NetWorkServiceOfDownload>();
    }
    return service;
}

void NetWorkServiceOfDownload::resetForTesting() {
    std::lock_guard lock(serviceMutex());
    serviceSlot().reset();
}

void NetWorkServiceOfDownload::pauseAllDownlaodProgress() {}

}  // namespace parlivo
