#pragma once

#include <memory>

namespace parlivo {

class KOVALocationPoint;

// Hears the place the user sends from the location screen (the chat screen, which sends it as
// a location message).
class KOVALocationViewControllerDelegate {
  public:
    virtual ~KOVALocationViewControllerDelegate() = default;
    virtual void onSendLocation(const std::shared_ptr<KOVALocationPoint>& locationPoint) = 0;
};

}  // namespace parlivo
