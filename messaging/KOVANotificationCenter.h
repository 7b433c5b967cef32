#pragma once

#include <memory>

namespace parlivo {

// Hears the messaging client's incoming events for the whole application. Started at launch;
// what it does with each event comes with the messaging screens.
class KOVANotificationCenter {
  public:
    static std::shared_ptr<KOVANotificationCenter> sharedCenter();

    // Writes "Notification Center Setup" to the log.
    void start();

  private:
    KOVANotificationCenter() = default;
};

}  // namespace parlivo
