#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace parlivo {

struct ImChatroom;

namespace ui {
class ImageView;
class Label;
class TextView;
}  // namespace ui

// The room's announcement under the title "直播公告"; "暂无公告" when there is none.
class KOVALiveBroadcastView : public ui::View {
  public:
    using View::View;
    std::string kindName() const override { return "KOVALiveBroadcastView"; }

    void refresh(const ImChatroom& chatroom);
    void layoutSubviews() override;

    const std::shared_ptr<ui::TextView>& contentTextView() const { return contentTextView_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TextView> contentTextView_;
};

}  // namespace parlivo
