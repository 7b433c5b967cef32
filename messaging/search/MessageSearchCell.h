#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A result of the friend and team search: a round avatar loaded from its address (the named
// placeholder until then) and the title after the null rule. Fully built when made.
class MessageSearchCell : public ui::TableViewCell {
  public:
    MessageSearchCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::string title,
                      std::string avatarUrl, std::string placeholder);
    std::string kindName() const override { return "MessageSearchCell"; }

    const std::shared_ptr<ui::ImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

  protected:
    void setUp() override;

  private:
    std::string title_;
    std::string avatarUrl_;
    std::string placeholder_;
    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace parlivo
