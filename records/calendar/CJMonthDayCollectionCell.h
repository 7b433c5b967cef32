#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"

namespace parlivo {

// One day of the month grid: its number shown, its lunar day name kept but never shown. The
// two labels are the cell's layout "CJMonthDayCollectionCell", built in code.
class CJMonthDayCollectionCell : public ui::CollectionViewCell {
  public:
    explicit CJMonthDayCollectionCell(const ui::Rect& frame) : CollectionViewCell(frame) {}
    std::string kindName() const override { return "CJMonthDayCollectionCell"; }

    const std::string& gregoiainDay() const { return gregoiainDay_; }
    void setGregoiainDay(const std::string& day);
    const std::string& lunarDay() const { return lunarDay_; }
    void setLunarDay(const std::string& day);
    // The day's text without leading zeros (2016-3-5) and its lunar caption.
    const std::string& gregoiainCalendar() const { return gregoiainCalendar_; }
    void setGregoiainCalendar(const std::string& text) { gregoiainCalendar_ = text; }
    const std::string& chineseCalendar() const { return chineseCalendar_; }
    void setChineseCalendar(const std::string& text) { chineseCalendar_ = text; }

    std::shared_ptr<ui::Label> gregoiainDaylabel() const { return gregoiainDaylabel_.lock(); }
    std::shared_ptr<ui::Label> lunarDayLabel() const { return lunarDayLabel_.lock(); }

    // A large tablet screen: the main screen's current mode is 768 × 1024 or 1536 × 2048.
    static bool isLargeTabletScreen();

  protected:
    void setUp() override;

  private:
    std::string gregoiainDay_;
    std::string lunarDay_;
    std::string gregoiainCalendar_;
    std::string chineseCalendar_;
    std::weak_ptr<ui::Label> gregoiainDaylabel_;
    std::weak_ptr<ui::Label> lunarDayLabel_;
};

}  // namespace parlivo
