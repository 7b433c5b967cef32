/*
 * Hands out the one shared service object, whose pause call has an empty body and changes nothing.
 */
#include "download/NetWorkServiceOfDownload.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

std::shared_ptr<NetWorkServiceOfDownload> NetWorkServiceOfDownload::sharedNetworkServiceOfDownload() {
    return SingleInstance<NetWorkServiceOfDownload>::get();
}

void NetWorkServiceOfDownload::pauseAllDownlaodProgress() {}

}  // namespace parlivo
