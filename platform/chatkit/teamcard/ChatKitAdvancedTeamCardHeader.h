#pragma once

#include <memory>
#include <string>

#include "platform/im/ImTeam.h"
#include "platform/ui/View.h"

namespace parlivo {

class ChatKitAvatarView;

namespace ui {
class Label;
}

class ChatKitAdvancedTeamCardHeaderDelegate {
  public:
    virtual ~ChatKitAdvancedTeamCardHeaderDelegate() = default;
    virtual void onTouchAvatar() = 0;
};

// The head of a class group's card: the group's avatar, which the delegate hears tapped, over
// its name and id.
class ChatKitAdvancedTeamCardHeader : public ui::View {
  public:
    using View::View;
    std::string kindName() const override { return "ChatKitAdvancedTeamCardHeader"; }

    static std::shared_ptr<ChatKitAdvancedTeamCardHeader> initWithTeam(const ImTeam& team);

    void setDelegate(std::weak_ptr<ChatKitAdvancedTeamCardHeaderDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // Shows the team's avatar (the picture the kit's image cache holds for it first), name and id.
    void refresh(const ImTeam& team);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ChatKitAvatarView>& avatar() const { return avatar_; }

    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ChatKitAvatarView> avatar_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> numberLabel_;
    std::weak_ptr<ChatKitAdvancedTeamCardHeaderDelegate> delegate_;
};

}  // namespace parlivo
