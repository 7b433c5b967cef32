#pragma once

#include <mutex>
#include <string>

namespace parlivo {

// The device the application runs on: its model name ("iPhone", "iPad") and the vendor
// identifier, a random UUID text made once per run (any stable random UUID serves).
class Device {
  public:
    static Device& current();
    static void resetForTesting();

    std::string model() const;
    void setModel(std::string model);
    std::string identifierForVendor() const;
    void setIdentifierForVendor(std::string identifier);

    // A new random version-4 UUID in its 36-character upper-case text form.
    static std::string makeUuid();

  private:
    Device();
    mutable std::mutex mutex_;
    std::string model_;
    std::string identifierForVendor_;
};

}  // namespace parlivo
