/*
 * Shows a call's connection quality as a text and a picture, both made hidden in setUp and
 * revealed by the first refreshWithNetState. A refresh sets the contents and sizes and then asks
 * for layout; layoutSubviews does the placing, so a new text or image takes its position on the
 * next layout pass.
 */
#include "messaging/calls/KOVAVideoChatNetStatusView.h"

#include <array>

#include "messaging/views/UIViewKOVA.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr std::array<const char*, 4> kNetStatusViewTexts{"网络通畅:", "网络正常:", "网络一般:", "网络较差:"};

}  // namespace

void KOVAVideoChatNetStatusView::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::clearColor());
    statusImageView_ = ui::ImageView::create();
    statusLabel_ = ui::Label::create();
    statusLabel_->setTextColor(ui::Color::whiteColor());
    statusLabel_->setFont(ui::Font::systemFontOfSize(16));
    statusLabel_->setBackgroundColor(ui::Color::clearColor());
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(statusImageView_), std::shared_ptr<ui::View>(statusLabel_)}) {
        part->setHidden(true);
        addSubview(part);
    }
}

void KOVAVideoChatNetStatusView::refreshWithNetState(int level) {
    statusImageView_->setImage(ui::Image::imageNamed("netstat_" + std::to_string(level)));
    statusImageView_->sizeToFit();
    statusImageView_->setHidden(false);
    statusLabel_->setHidden(false);
    // The level indexes the text table, so both ends are checked: 3 gives the last text, while -1
    // or 4 gives an empty one instead of a read outside the array.
    const bool known = level >= 0 && level < static_cast<int>(kNetStatusViewTexts.size());
    statusLabel_->setText(known ? kNetStatusViewTexts[static_cast<std::size_t>(level)] : "");
    statusLabel_->sizeToFit();
    setNeedsLayout();
}

void KOVAVideoChatNetStatusView::layoutSubviews() {
    View::layoutSubviews();
    const double middle = UIViewKOVA::height(*this) / 2;
    UIViewKOVA::setCenterY(*statusLabel_, middle);
    UIViewKOVA::setRight(*statusImageView_, UIViewKOVA::width(*this));
    UIViewKOVA::setCenterY(*statusImageView_, middle);
}

}  // namespace parlivo
