/*
 * Lays out a square icon with a duration label filling the rest of the height below it. The time
 * is turned into text once, while the item is built.
 */
#include "records/RecordItem.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"

namespace parlivo {

std::shared_ptr<RecordItem> RecordItem::initWithFrame_icon_time_withBetween(const ui::Rect& frame,
                                                                            const std::string& icon,
                                                                            std::int32_t time,
                                                                            float between) {
    auto item = ui::make<RecordItem>(frame);
    item->iconStr_ = icon;
    // Must be set before the label is created, because timeStr reads it there.
    item->timeNum_ = time;
    const double width = frame.size.width;
    // The icon is as wide as the item less a margin on both sides: width 60 and between 10 give a
    // square of 40, and the label starts at 40. The margin must stay under half the width.
    const double side = width - 2 * static_cast<double>(between);
    item->icon_imgv_ = ui::ImageView::createWithImage(ui::Image::imageNamed(icon));
    item->icon_imgv_->setFrame({between, 0, side, side});
    item->icon_imgv_->setContentMode(ui::ContentMode::ScaleAspectFit);
    item->icon_imgv_->setBackgroundColor(ui::Color::clearColor());
    item->addSubview(item->icon_imgv_);
    item->time_lal_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {0, side, width, frame.size.height - side}, ui::Color::clearColor(), UIColorHex::colorFontDark(),
            FormMetrics().font(13, 16), ui::TextAlignment::Center, item->timeStr(), 1);
    item->addSubview(item->time_lal_);
    return item;
}

// Integer division drops the remainder: 59999 gives "59s", 60000 "1min", 3599999 "59min" and
// 7199999 "1h".
std::string RecordItem::timeStr() const {
    constexpr std::int32_t kMinute = 60000;
    constexpr std::int32_t kHour = 3600000;
    if (timeNum_ < kMinute) {
        return std::to_string(timeNum_ / 1000) + "s";
    }
    if (timeNum_ < kHour) {
        return std::to_string(timeNum_ / kMinute) + "min";
    }
    return std::to_string(timeNum_ / kHour) + "h";
}

}  // namespace parlivo
