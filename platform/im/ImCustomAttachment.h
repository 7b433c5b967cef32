#pragma once

#include <string>

namespace parlivo {

// The application's own content of a custom message.
class ImCustomAttachment {
  public:
    virtual ~ImCustomAttachment() = default;

    // The JSON text the message carries.
    virtual std::string encodeAttachment() const = 0;
};

}  // namespace parlivo
