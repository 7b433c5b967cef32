#pragma once

#include <string>

namespace parlivo {

// Plain alerts with one button that only closes them.
class UIHelpers {
  public:
    static void showAlertWithTitle_msg_buttonTitle(const std::string& title, const std::string& msg,
                                                   const std::string& buttonTitle);
    // No message; the button is "OK" as the string table gives it.
    static void showAlertWithTitle(const std::string& title);
    static void showAlertWithTitle_msg(const std::string& title, const std::string& msg);
};

}  // namespace parlivo
