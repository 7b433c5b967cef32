#pragma once

#include <memory>

#include "foundation/WithScreenRequests.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// "搜索加入群组": looks a team up by the number typed, as typed, and opens the join screen on it.
class KOVASearchTeamViewController : public WithScreenRequests<ui::ViewController>,
                                     public ui::TextFieldDelegate {
  public:
    void viewDidLoad() override;

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }

    void searchGroupAction();

    bool textFieldShouldReturn(ui::TextField& textField) override;

  private:
    std::shared_ptr<ui::TextField> textField_;
};

}  // namespace parlivo
