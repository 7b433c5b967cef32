#pragma once

#include <string>

namespace parlivo {

class KOVAClientUtil {
  public:
    // 1 or 2 "移动", 4 "电脑", 16 "网页", any other type the empty text.
    static std::string clientName(int clientType);
    // The name under the application's icon, which the device texts name.
    static std::string appDisplayName();
};

}  // namespace parlivo
