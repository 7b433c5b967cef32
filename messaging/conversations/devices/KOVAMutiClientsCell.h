#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

struct ImLoginClient;

namespace ui {
class Button;
}

// The row of one other device of the account: its text and the kick button. Only the kick
// button's area takes a touch, so only it selects the row (and so signs the device off); the
// table's swipe-to-delete stays.
class KOVAMutiClientsCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;

    // "正在使用<app><kind>版", or "正在使用<app>未知版本" for a kind without a name.
    static std::string nameWithClient(const ImLoginClient& client);
    void refreshWidthCilent(const ImLoginClient& client);

    const std::shared_ptr<ui::Button>& kickBtn() const { return kickBtn_; }

    std::shared_ptr<ui::View> hitTest(ui::Point point) override;
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Button> kickBtn_;
};

}  // namespace parlivo
