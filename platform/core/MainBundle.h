#pragma once

#include <string>

namespace parlivo {

// The entries of the application's information that screens show: "CFBundleDisplayName" (the
// name under the icon) and "CFBundleVersion" (the build's version). Tests and the device may
// set others; an entry never set reads empty.
class MainBundle {
  public:
    static std::string objectForInfoDictionaryKey(const std::string& key);
    static void setInfoDictionaryValue(const std::string& key, const std::string& value);
};

}  // namespace parlivo
