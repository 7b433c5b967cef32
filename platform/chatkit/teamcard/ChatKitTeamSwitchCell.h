#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

namespace ui {
class Switch;
}

class ChatKitTeamSwitchDelegate {
  public:
    virtual ~ChatKitTeamSwitchDelegate() = default;
    virtual void onStateChanged(bool on) = 0;
};

// A team card's row with a switch at the right; the user's turns go to the delegate.
class ChatKitTeamSwitchCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "ChatKitTeamSwitchCell"; }

    void refresh(const std::string& title, bool on);
    void setDelegate(std::weak_ptr<ChatKitTeamSwitchDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Switch>& switcher() const { return switcher_; }

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Switch> switcher_;
    std::weak_ptr<ChatKitTeamSwitchDelegate> delegate_;
};

}  // namespace parlivo
