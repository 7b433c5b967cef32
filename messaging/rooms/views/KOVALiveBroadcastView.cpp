/*
 * Shows a room's announcement as read-only text under an icon and a heading. The subviews are made
 * once in setUp; refresh then fills in the texts and asks for layout, which places everything
 * relative to the icon. Neither text is set before the first refresh.
 */
#include "messaging/rooms/views/KOVALiveBroadcastView.h"

#include "platform/im/ImChatroom.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace parlivo {

namespace {

constexpr double kGap = 10;

}  // namespace

void KOVALiveBroadcastView::setUp() {
    View::setUp();
    iconImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("chatroom_announce"));
    addSubview(iconImageView_);
    titleLabel_ = ui::Label::create();
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setNumberOfLines(3);
    addSubview(titleLabel_);
    contentTextView_ = ui::TextView::create();
    contentTextView_->setEditable(false);
    contentTextView_->setBackgroundColor(ui::Color::clearColor());
    contentTextView_->setFont(ui::Font::systemFontOfSize(14));
    contentTextView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    addSubview(contentTextView_);
}

void KOVALiveBroadcastView::refresh(const ImChatroom& chatroom) {
    contentTextView_->setText(chatroom.announcement.empty() ? "暂无公告" : chatroom.announcement);
    titleLabel_->setText("直播公告");
    // Layout takes the title's height from its current bounds, so the label has to be sized to its
    // text first.
    titleLabel_->sizeToFit();
    setNeedsLayout();
}

void KOVALiveBroadcastView::layoutSubviews() {
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    iconImageView_->setFrame(
        {kGap, kGap, iconImageView_->bounds().size.width, iconImageView_->bounds().size.height});
    const auto icon = iconImageView_->frame();
    const double titleHeight = titleLabel_->bounds().size.height;
    // Centres the title on the icon's midline: a midline of 20 and a title 16 high give a top of
    // 12. The width stops one gap short of the right edge.
    titleLabel_->setFrame(
        {icon.maxX() + kGap, icon.midY() - titleHeight / 2, width - icon.maxX() - 2 * kGap, titleHeight});
    contentTextView_->setFrame(
        {kGap, icon.maxY() + 2 * kGap, width - 2 * kGap, height - titleHeight - 2 * kGap});
}

}  // namespace parlivo
