#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo {

// An entry of BookMenu: a right-aligned white title (100 × 60) and beside it an icon button of
// 60 × 60 at x 115. No screen shows it.
class MenuItem : public ui::View {
  public:
    using View::View;
    std::string kindName() const override { return "MenuItem"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& iconBtn() const { return iconBtn_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> iconBtn_;
};

}  // namespace parlivo
