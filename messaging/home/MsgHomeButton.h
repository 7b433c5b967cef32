#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace parlivo {

namespace ui {
class Label;
}

// One button of the messaging home's switch: its title and its unread badge. A plain view: the
// home's view gives it its tap.
class MsgHomeButton : public ui::View {
  public:
    MsgHomeButton(const ui::Rect& frame, std::string title);
    static std::shared_ptr<MsgHomeButton> initWithFrame_withTitle(const ui::Rect& frame,
                                                                  const std::string& title);
    std::string kindName() const override { return "MsgHomeButton"; }

    // Shows the number in the badge (no cap), or hides the badge for 0.
    void resetUnReadNum(std::int32_t number);
    void resetSelected(bool selected);
    bool sectionIsSelect() const { return selected_; }

    std::int32_t unReadNum() const { return unReadNum_; }
    const std::string& title() const { return title_; }
    const std::shared_ptr<ui::Label>& lal_title() const { return lal_title_; }
    const std::shared_ptr<ui::Label>& lal_unReadNum() const { return lal_unReadNum_; }

  protected:
    void setUp() override;

  private:
    bool selected_ = false;
    std::int32_t unReadNum_ = 0;
    std::shared_ptr<ui::Label> lal_title_;
    std::shared_ptr<ui::Label> lal_unReadNum_;
    std::string title_;
};

}  // namespace parlivo
