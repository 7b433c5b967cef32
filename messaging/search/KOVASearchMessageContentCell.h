#pragma once

#include <memory>
#include <optional>

#include "messaging/search/KOVASearchLocalHistoryObject.h"
#include "messaging/search/KOVASearchObjectRefresh.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

class ChatKitAvatarView;

namespace ui {
class Label;
}

// A found message: the sender's avatar and name, the message's text over as many lines as it
// takes, and its time at the right.
class KOVASearchMessageContentCell : public ui::TableViewCell, public KOVASearchObjectRefresh {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVASearchMessageContentCell"; }

    void refresh(const KOVASearchLocalHistoryObject& object) override;
    void layoutSubviews() override;

    const std::shared_ptr<ChatKitAvatarView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ChatKitAvatarView> avatar_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::optional<KOVASearchLocalHistoryObject> object_;
};

}  // namespace parlivo
