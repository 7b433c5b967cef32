#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/BaseViewController.h"
#include "platform/ui/Label.h"

namespace parlivo {

class ModelUser;

// Shows the bound mobile number or e-mail address and offers to change it. Its back button
// returns past `popCount` screens, so that after a first binding it skips the bind screen.
class BindedAccountViewController : public BaseViewController {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::int32_t popCount() const { return popCount_; }
    void setPopCount(std::int32_t count) { popCount_ = count; }

    // Pops to the screen popCount below this one, never past the root.
    void backAction() override;
    void gotoBind();

  protected:
    struct Texts {
        const char* title;
        const char* hint;
        const char* buttonTitle;
        const char* valueFormat;
    };
    virtual const Texts& texts() const = 0;
    virtual std::string boundValue(const ModelUser& user) const = 0;
    virtual std::shared_ptr<BaseViewController> bindScreen() const = 0;

    std::shared_ptr<ui::Label> valueLabel_;

  private:
    std::int32_t popCount_ = 1;
};

class BindedMobileViewController : public BindedAccountViewController {
  public:
    const std::shared_ptr<ui::Label>& phoneLabel() const { return valueLabel_; }

  protected:
    const Texts& texts() const override;
    std::string boundValue(const ModelUser& user) const override;
    std::shared_ptr<BaseViewController> bindScreen() const override;
};

class BindedEmailViewController : public BindedAccountViewController {
  public:
    const std::shared_ptr<ui::Label>& emailLabel() const { return valueLabel_; }

  protected:
    const Texts& texts() const override;
    std::string boundValue(const ModelUser& user) const override;
    std::shared_ptr<BaseViewController> bindScreen() const override;
};

}  // namespace parlivo
