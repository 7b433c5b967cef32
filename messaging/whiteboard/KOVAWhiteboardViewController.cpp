#include "messaging/whiteboard/KOVAWhiteboardViewController.h"

#include <utility>

#include "platform/im/ImClient.h"

namespace parlivo {

std::shared_ptr<KOVAWhiteboardViewController>
KOVAWhiteboardViewController::initWithSessionID_peerID_types_info(std::optional<std::string> sessionID,
                                                                  std::string peerID, int types,
                                                                  std::string info) {
    auto screen = std::make_shared<KOVAWhiteboardViewController>();
    screen->sessionID_ = std::move(sessionID);
    screen->peerID_ = std::move(peerID);
    screen->types_ = types;
    screen->info_ = std::move(info);
    return screen;
}

KOVAWhiteboardViewController::~KOVAWhiteboardViewController() {
    if (needTerminateRTS_ && sessionID_) {
        ImClient::instance()->rtsService()->terminate(*sessionID_);
    }
}

}  // namespace parlivo
