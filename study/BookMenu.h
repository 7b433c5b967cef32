#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "study/MenuItem.h"

namespace parlivo {

// A menu of the study pages with a background view and its items. No screen shows it.
class BookMenu : public ui::View {
  public:
    using View::View;
    std::string kindName() const override { return "BookMenu"; }

    const std::shared_ptr<ui::View>& bg() const { return bg_; }
    const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<MenuItem>> items) { items_ = std::move(items); }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::View> bg_;
    std::vector<std::shared_ptr<MenuItem>> items_;
};

}  // namespace parlivo
