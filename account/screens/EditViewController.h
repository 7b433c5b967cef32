#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/BaseViewController.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// A screen with one field for one value (a nickname, a name, a QQ number, a WeChat id, a
// certificate number): checks it by its kind and hands it to the opener, which does the rest.
class EditViewController : public BaseViewController {
  public:
    using EditCompleted = std::function<void(const std::string& text)>;

    std::uint64_t editInfoType() const { return editInfoType_; }
    void setEditInfoType(std::uint64_t type) { editInfoType_ = type; }
    void setEditCompleted(EditCompleted completed) { editCompleted_ = std::move(completed); }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void confirm();

  private:
    void layoutView();

    std::uint64_t editInfoType_ = 0;
    EditCompleted editCompleted_;
    std::shared_ptr<ui::TextField> textField_;
};

}  // namespace parlivo
