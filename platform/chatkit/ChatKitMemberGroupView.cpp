/*
 * Builds a grid of member cells followed by optional add and remove cells, and reports taps on
 * their buttons to a weakly held delegate. Each setter stores its value and calls rebuild, which
 * throws away the old cells and makes new ones from the stored state. Rebuild gives the cells only
 * a size; layoutSubviews places them later, once the width is known. sizeThatFits and
 * layoutSubviews share columnsFor, so the height reported for a width agrees with the rows laid
 * out at that width.
 */
#include "platform/chatkit/ChatKitMemberGroupView.h"

#include <algorithm>
#include <cmath>

#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kMemberGroupAvatarSide = 50;
constexpr double kMemberGroupRemoveSide = 20;

std::shared_ptr<ui::Label> memberGroupCaption(const std::string& text) {
    // The caption starts 5 below the avatar, at 55, and ends at 73, inside the 80 high cell.
    auto label = ui::Label::create({0, kMemberGroupAvatarSide + 5, ChatKitMemberGroupView::kItemWidth, 18});
    label->setFont(ui::Font::systemFontOfSize(12));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}

}  // namespace

void ChatKitMemberGroupView::refreshUids(std::vector<std::string> uids, unsigned operators) {
    uids_ = std::move(uids);
    operators_ = operators;
    rebuild();
}

void ChatKitMemberGroupView::setTitleForOperator(const std::string& title, ChatKitMemberGroupOperator op) {
    // Kept apart from the operator mask, so a title may be set before its cell is asked for and
    // survives later refreshes. A second title for the same operator replaces the first.
    operatorTitles_[op] = title;
    rebuild();
}

void ChatKitMemberGroupView::setEnableRemove(bool enable) {
    enableRemove_ = enable;
    rebuild();
}

void ChatKitMemberGroupView::rebuild() {
    // The superview holds the old cells too, so clearing the list alone would leave them on screen
    // under the new ones.
    for (const auto& item : items_) {
        item->removeFromSuperview();
    }
    items_.clear();
    // Centres the avatar in its cell: (60 - 50) / 2 leaves 5 on either side.
    const double avatarX = (kItemWidth - kMemberGroupAvatarSide) / 2;
    for (const auto& uid : uids_) {
        auto item = ui::View::create({0, 0, kItemWidth, kItemHeight});
        const auto info = ChatKit::shared().infoByUser(uid, std::nullopt);
        auto avatar =
            ui::make<ChatKitAvatarView>(ui::Rect{avatarX, 0, kMemberGroupAvatarSide, kMemberGroupAvatarSide});
        avatar->setAvatarUrl_placeholder(info ? info->avatarUrlString : std::string(),
                                         info ? info->avatarImageName : std::string());
        item->addSubview(avatar);
        // Without user info, or with an empty display name, the caption falls back to the uid.
        item->addSubview(memberGroupCaption(info && !info->showName.empty() ? info->showName : uid));
        if (enableRemove_) {
            // The button spans x 40 to 60 and overlaps the avatar's top right corner, as the
            // avatar ends at 55. It is added after the avatar so that it lies on top.
            auto remove = ui::Button::create(
                {kItemWidth - kMemberGroupRemoveSide, 0, kMemberGroupRemoveSide, kMemberGroupRemoveSide});
            remove->setTitle_forState("×", ui::ControlStateNormal);
            remove->setAccessibilityIdentifier("remove-" + uid);
            // The uid is captured by value, since the handler outlives this loop and a later
            // refresh replaces the list. The delegate is looked up at the tap, so one set after
            // the rebuild still hears it.
            remove->addTarget(weak_from_this(), ui::TouchUpInside, [this, uid](ui::Control&) {
                if (const auto listener = delegate()) {
                    listener->didSelectRemoveButton(uid);
                }
            });
            item->addSubview(remove);
        }
        items_.push_back(item);
    }
    // The order is fixed here, whatever the mask: 3 gives the add cell and then the remove cell, 0
    // gives neither.
    for (const auto op : {ChatKitMemberGroupOperatorAdd, ChatKitMemberGroupOperatorRemove}) {
        if ((operators_ & op) == 0) {
            continue;
        }
        auto item = ui::View::create({0, 0, kItemWidth, kItemHeight});
        auto button = ui::Button::create({avatarX, 0, kMemberGroupAvatarSide, kMemberGroupAvatarSide});
        button->setTitle_forState(op == ChatKitMemberGroupOperatorAdd ? "+" : "-", ui::ControlStateNormal);
        button->addTarget(weak_from_this(), ui::TouchUpInside, [this, op](ui::Control&) {
            if (const auto listener = delegate()) {
                listener->didSelectOperator(op);
            }
        });
        item->addSubview(button);
        const auto title = operatorTitles_.find(op);
        if (title != operatorTitles_.end()) {
            item->addSubview(memberGroupCaption(title->second));
        }
        items_.push_back(item);
    }
    for (const auto& item : items_) {
        addSubview(item);
    }
    setNeedsLayout();
}

std::size_t ChatKitMemberGroupView::columnsFor(double width) {
    // Whole cells that fit between the margins: a width of 320 gives 300 / 60 = 5. A width of 70
    // gives 0, raised to 1 because the callers divide by the result.
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::floor((width - 2 * kMargin) / kItemWidth)));
}

ui::Size ChatKitMemberGroupView::sizeThatFits(ui::Size size) const {
    const std::size_t columns = columnsFor(size.width);
    // Division rounded up: 7 cells in 5 columns make (7 + 4) / 5 = 2 rows, so the height is 2 * 80
    // + 20 = 180. An empty grid has no rows and keeps just its margins.
    const std::size_t rows = (items_.size() + columns - 1) / columns;
    return {size.width, static_cast<double>(rows) * kItemHeight + 2 * kMargin};
}

void ChatKitMemberGroupView::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().size.width;
    const std::size_t columns = columnsFor(width);
    // The columns share what is left of the width between them.
    const double gap = columns > 1 ? (width - 2 * kMargin - static_cast<double>(columns) * kItemWidth) /
                                         static_cast<double>(columns - 1)
                                   : 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // At a width of 350 there are 5 columns and a gap of 30 / 4 = 7.5, so the second cell
        // starts at 10 + 67.5 = 77.5 and the fifth ends at 340, on the right margin.
        const double x = kMargin + static_cast<double>(i % columns) * (kItemWidth + gap);
        const double y = kMargin + static_cast<double>(i / columns) * kItemHeight;
        items_[i]->setFrame({x, y, kItemWidth, kItemHeight});
    }
}

}  // namespace parlivo
