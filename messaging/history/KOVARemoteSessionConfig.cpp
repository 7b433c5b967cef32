#include "messaging/history/KOVARemoteSessionConfig.h"

namespace parlivo {

namespace {

constexpr int kRemoteHistoryPageSize = 20;

}  // namespace

KOVARemoteSessionConfig::KOVARemoteSessionConfig(const ImSession& session)
    : provider_(std::make_shared<ZYNRemoteMessageDataProvider>(session, kRemoteHistoryPageSize)) {}

void KOVARemoteSessionConfig::setDelegate(std::weak_ptr<KOVARemoteSessionDelegate> delegate) {
    provider_->setDelegate(std::move(delegate));
}

}  // namespace parlivo
