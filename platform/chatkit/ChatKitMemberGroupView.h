#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace parlivo {

// The grid's operator cells after the members; an operator set is a mask of them.
enum ChatKitMemberGroupOperator : unsigned {
    ChatKitMemberGroupOperatorAdd = 1,
    ChatKitMemberGroupOperatorRemove = 2,
};

class ChatKitMemberGroupViewDelegate {
  public:
    virtual ~ChatKitMemberGroupViewDelegate() = default;
    virtual void didSelectOperator(ChatKitMemberGroupOperator op) { (void)op; }
    virtual void didSelectRemoveButton(const std::string& memberId) { (void)memberId; }
};

// A grid of members (avatar over the data provider's name), then the add and remove cells
// asked for. While removal is on, each member carries a remove button.
class ChatKitMemberGroupView : public ui::View {
  public:
    using View::View;
    std::string kindName() const override { return "ChatKitMemberGroupView"; }

    static constexpr double kItemWidth = 60;
    static constexpr double kItemHeight = 80;
    static constexpr double kMargin = 10;

    std::shared_ptr<ChatKitMemberGroupViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChatKitMemberGroupViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void refreshUids(std::vector<std::string> uids, unsigned operators);
    // The caption under an operator cell ("+" or "-" alone without one).
    void setTitleForOperator(const std::string& title, ChatKitMemberGroupOperator op);
    bool enableRemove() const { return enableRemove_; }
    void setEnableRemove(bool enable);

    const std::vector<std::string>& uids() const { return uids_; }
    // The whole grid at the given width.
    ui::Size sizeThatFits(ui::Size size) const override;

  protected:
    void layoutSubviews() override;

  private:
    void rebuild();
    static std::size_t columnsFor(double width);

    std::vector<std::string> uids_;
    unsigned operators_ = 0;
    std::map<ChatKitMemberGroupOperator, std::string> operatorTitles_;
    bool enableRemove_ = false;
    std::vector<std::shared_ptr<ui::View>> items_;
    std::weak_ptr<ChatKitMemberGroupViewDelegate> delegate_;
};

}  // namespace parlivo
