#pragma once

#include <memory>

#include "api/NetworkService.h"

namespace parlivo {

// The earlier whole-book download service. The application pauses its downloads when it
// leaves the foreground or loses the network; its transfers come with the download engine, so
// until then there is nothing to pause.
class NetWorkServiceOfDownload : public NetworkService {
  public:
    static std::shared_ptr<NetWorkServiceOfDownload> sharedNetworkServiceOfDownload();

    void pauseAllDownlaodProgress();
};

}  // namespace parlivo
