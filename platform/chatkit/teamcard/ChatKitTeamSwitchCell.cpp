/*
 * Puts a switch at the right edge of a titled table row. setUp creates the switch and connects its
 * changes to the delegate, refresh sets the title and state, and layoutSubviews positions it. The
 * delegate is held weakly, so a change is dropped once its owner is gone.
 */
#include "platform/chatkit/teamcard/ChatKitTeamSwitchCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

namespace parlivo {

namespace {

constexpr double kTeamSwitchRightMargin = 15;

}  // namespace

void ChatKitTeamSwitchCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    switcher_ = ui::make<ui::Switch>(ui::Rect{});
    switcher_->addTarget(weak_from_this(), ui::ValueChanged, [this](ui::Control&) {
        if (const auto listener = delegate_.lock()) {
            listener->onStateChanged(switcher_->isOn());
        }
    });
    contentView()->addSubview(switcher_);
}

void ChatKitTeamSwitchCell::refresh(const std::string& title, bool on) {
    textLabel()->setText(title);
    switcher_->setOn_animated(on, false);
}

void ChatKitTeamSwitchCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // The switch keeps its own size and only its position is computed, so it stays 15 from the
    // right and vertically centred.
    const auto size = switcher_->frame().size;
    switcher_->setFrame({bounds.width() - kTeamSwitchRightMargin - size.width,
                         (bounds.height() - size.height) / 2, size.width, size.height});
}

}  // namespace parlivo
