/*
 * Builds a day cell's two labels and fills them as the grid reuses the cell. setUp hands both
 * labels to the content view and keeps weak references, so the setters store their text first and
 * touch a label if it still exists.
 */
#include "records/calendar/CJMonthDayCollectionCell.h"

#include "platform/ui/Screen.h"

namespace parlivo {

bool CJMonthDayCollectionCell::isLargeTabletScreen() {
    const ui::Size mode = ui::Screen::mainScreen().currentModeSize();
    return (mode.width == 768 && mode.height == 1024) || (mode.width == 1536 && mode.height == 2048);
}

void CJMonthDayCollectionCell::setUp() {
    CollectionViewCell::setUp();
    const ui::Rect square = contentView()->bounds();
    auto day = ui::Label::create(square);
    day->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(day);
    gregoiainDaylabel_ = day;
    // The lower 40 percent of the square: with a side of 50 it starts at 30 and is 20 high.
    auto lunar = ui::Label::create({0, square.height() * 0.6, square.width(), square.height() * 0.4});
    lunar->setTextAlignment(ui::TextAlignment::Center);
    lunar->setHidden(true);
    contentView()->addSubview(lunar);
    lunarDayLabel_ = lunar;
}

void CJMonthDayCollectionCell::setGregoiainDay(const std::string& day) {
    gregoiainDay_ = day;
    if (const auto label = gregoiainDaylabel()) {
        label->setText(day);
        label->setFont(ui::Font::systemFontOfSize(isLargeTabletScreen() ? 18 : 15));
    }
}

void CJMonthDayCollectionCell::setLunarDay(const std::string& day) {
    lunarDay_ = day;
    if (const auto label = lunarDayLabel()) {
        // The text stays in lunarDay_ and is not put into the label.
        label->setHidden(true);
    }
}

}  // namespace parlivo
