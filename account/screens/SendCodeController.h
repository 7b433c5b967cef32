#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/views/SendCodeView.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

// The first step of registering (code type 0) and of recovering a password (any other type):
// asks the server to send a code to the typed number, then opens the second step with it.
class SendCodeController : public BaseViewController, public SendCodeViewDelegate {
  public:
    void viewDidLoad() override;

    std::uint64_t typeOfCode() const { return typeOfCode_; }
    void setTypeOfCode(std::uint64_t type) { typeOfCode_ = type; }

    void sendCodeWithUser(const std::string& user) override;
    void sendCodeRequestWithUser_withType(const std::string& user, std::int32_t type);
    void gotoNextStep();
    std::int32_t codeTypeOfRequest() const;

  private:
    std::uint64_t typeOfCode_ = 0;
    std::shared_ptr<SendCodeView> codeView_;
    std::string userInfo_;
};

}  // namespace parlivo
