/*
 * Measures a short text and paints it as a badge. Setting the value picks the paddings and, from
 * them, the frame; drawing goes the opposite way, insetting its rectangle by the same ring width
 * and paddings to find the fill and the text. One test of the numeric value decides both padding
 * and shape, which keeps the two in step. The two colours are read and written under colorMutex_;
 * the other fields have no lock.
 */
#include "messaging/views/KOVABadgeView.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace parlivo {

namespace {

// The values that get the wide paddings and the capsule.
bool badgeValueOfTenOrMore(const std::string& value) {
    return text::integerValue(value) >= 10;
}

}  // namespace

KOVABadgeView::KOVABadgeView(const ui::Rect& frame)
    : View(frame),
      badgeBackgroundColor_(ui::Color::redColor()),
      badgeTextColor_(ui::Color::whiteColor()),
      badgeTextFont_(ui::Font::boldSystemFontOfSize(12)) {
    // The area outside the dot, circle or capsule has to show what lies behind the badge.
    setBackgroundColor(ui::Color::clearColor());
}

std::shared_ptr<KOVABadgeView> KOVABadgeView::viewWithBadgeTip(const std::optional<std::string>& tip) {
    const std::string value = tip.value_or("");
    auto badge = ui::make<KOVABadgeView>(ui::Rect{});
    badge->setFrame(badge->frameWithStr(value));
    // Gives the final frame, since the paddings are chosen only here.
    badge->setBadgeValue(value);
    return badge;
}

void KOVABadgeView::describe(ui::ViewDescription& description) const {
    View::describe(description);
    if (!badgeValue_.empty()) {
        description.texts.push_back(badgeValue_);
    }
}

void KOVABadgeView::setBadgeValue(const std::string& value) {
    badgeValue_ = value;
    // The paddings must be in place before frameWithStr reads them. Values set through the padding
    // setters are replaced on each call.
    badgeLeftPadding_ = badgeValueOfTenOrMore(value) ? 6 : 2;
    badgeTopPadding_ = 2;
    setFrame(frameWithStr(value));
    setNeedsDisplay();
}

std::optional<ui::Color> KOVABadgeView::badgeBackgroundColor() const {
    // The colour is returned as a copy, so the caller can go on using it after the lock is
    // released.
    const std::lock_guard lock(colorMutex_);
    return badgeBackgroundColor_;
}

void KOVABadgeView::setBadgeBackgroundColor(std::optional<ui::Color> color) {
    const std::lock_guard lock(colorMutex_);
    badgeBackgroundColor_ = std::move(color);
}

ui::Color KOVABadgeView::badgeTextColor() const {
    const std::lock_guard lock(colorMutex_);
    return badgeTextColor_;
}

void KOVABadgeView::setBadgeTextColor(const ui::Color& color) {
    const std::lock_guard lock(colorMutex_);
    badgeTextColor_ = color;
}

ui::Size KOVABadgeView::badgeSizeWithStr(const std::string& text) const {
    if (text.empty()) {
        return {0, 0};
    }
    ui::Size size = badgeTextFont_.sizeOfText(text);
    // Makes a narrow digit square, so that with equal paddings the ellipse is a circle: 7 × 14
    // counts as 14 × 14.
    size.width = std::max(size.width, size.height);
    return size;
}

ui::Rect KOVABadgeView::frameWithStr(const std::string& text) const {
    const ui::Size measured = badgeSizeWithStr(text);
    // With the value 12, a text of 16 × 14 and a ring of 2, the width is 16 + 12 + 4 = 32 and the
    // height 14 + 4 + 4 = 22.
    return {frame().origin,
            {measured.width + 2 * badgeLeftPadding_ + 2 * whiteCircleWidth_,
             measured.height + 2 * badgeTopPadding_ + 2 * whiteCircleWidth_}};
}

void KOVABadgeView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    context.saveState();
    if (badgeValue_.empty()) {
        drawWithOutContent_context(rect, context);
    } else {
        drawWithContent_context(rect, context);
    }
    context.restoreState();
}

ui::Path KOVABadgeView::shapeInRect(const ui::Rect& rect) const {
    if (!badgeValueOfTenOrMore(badgeValue_)) {
        return ui::Path::ellipseInRect(rect);
    }
    const double x = rect.minX();
    const double y = rect.minY();
    const double w = rect.width();
    const double h = rect.height();
    ui::Path capsule;
    // Two circles as wide as the height, joined by a rectangle between their centres. At 32 × 22
    // from x = 0 the circles span 0 to 22 and 10 to 32, the rectangle 11 to 21. The width must be
    // at least the height.
    capsule.addEllipseInRect({x, y, h, h});
    capsule.addRect({x + h / 2, y, w - h, h});
    capsule.addEllipseInRect({x + w - h, y, h, h});
    return capsule;
}

void KOVABadgeView::drawWithContent_context(const ui::Rect& rect, ui::GraphicsContext& context) {
    // Read once, so the check and the fill use the same colour even if it is set meanwhile.
    if (const auto fill = badgeBackgroundColor()) {
        // White goes first over the whole shape; the smaller coloured shape on top leaves just the
        // ring visible.
        context.setFillColor(ui::Color::whiteColor());
        context.fillPath(shapeInRect(rect));
        context.setFillColor(*fill);
        context.fillPath(shapeInRect(rect.insetBy(whiteCircleWidth_, whiteCircleWidth_)));
    }
    // Takes off what frameWithStr added, leaving the measured text size when the rectangle is the
    // full frame.
    const ui::Rect textRect =
        rect.insetBy(whiteCircleWidth_ + badgeLeftPadding_, whiteCircleWidth_ + badgeTopPadding_);
    context.drawTextInRect(badgeValue_, textRect, badgeTextFont_, badgeTextColor(), ui::TextAlignment::Center,
                           ui::LineBreakMode::WordWrap);
}

void KOVABadgeView::drawWithOutContent_context(const ui::Rect& rect, ui::GraphicsContext& context) {
    // The dot is a fixed red without a ring, whatever badgeBackgroundColor holds.
    context.setFillColor(ui::Color::redColor());
    context.fillPath(ui::Path::ellipseInRect(rect));
}

}  // namespace parlivo
