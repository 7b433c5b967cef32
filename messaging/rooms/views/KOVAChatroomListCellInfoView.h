#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace parlivo {

struct ImChatroom;

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The dark band at the foot of a room's tile: "正在直播" and the online count above a white
// band with the room's name.
class KOVAChatroomListCellInfoView : public ui::View {
  public:
    static constexpr double kHeight = 44;
    static constexpr double titleBackgroundViewHeight = 28;

    using View::View;
    std::string kindName() const override { return "KOVAChatroomListCellInfoView"; }

    void refresh(const ImChatroom& chatroom);
    void layoutSubviews() override;

    // Above 10,000 (strictly) in units of 10,000 with one decimal and "万", else whole.
    static std::string countText(std::int64_t onlineUserCount);

    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::View> titleBackgroundView_;
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace parlivo
