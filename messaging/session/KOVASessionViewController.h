#pragma once

#include <memory>

#include "foundation/BaseViewController.h"
#include "platform/im/ImSession.h"

namespace parlivo {

// The chat screen of one conversation; it keeps the conversation it was opened for.
class KOVASessionViewController : public BaseViewController {
  public:
    explicit KOVASessionViewController(ImSession session) : session_(std::move(session)) {}
    static std::shared_ptr<KOVASessionViewController> initWithSession(const ImSession& session) {
        return std::make_shared<KOVASessionViewController>(session);
    }

    const ImSession& session() const { return session_; }

  private:
    ImSession session_;
};

}  // namespace parlivo
