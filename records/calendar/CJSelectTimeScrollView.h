/*
 * Declares the panel that sits between the picker screen and the month grid, along with the
 * interface through which the screen hears of taps. The panel is the grid's delegate and has a
 * delegate of its own, so a tap climbs two steps while dates and colours go down. It holds both
 * neighbours weakly, and so keeps neither alive.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"
#include "records/calendar/CJMonthDayViewController.h"

namespace parlivo {

class CJSelectTimeScrollView;

// The picker screen hears of a tapped day through this.
class SelectTimeScrollViewDelegate {
  public:
    virtual ~SelectTimeScrollViewDelegate() = default;
    virtual void selectTimeView_didSelectMonthAndDayAtIndexPath_GregoiainCalendar_chineseCalendar(
        CJSelectTimeScrollView& view, const ui::IndexPath& indexPath, const std::string& gregoiainCalendar,
        const std::string& chineseCalendar) = 0;
};

// The picker's panel: carries the month grid and passes its taps up.
class CJSelectTimeScrollView : public ui::ScrollView, public MonthAndDayControllerDelegate {
  public:
    using ScrollView::ScrollView;
    std::string kindName() const override { return "CJSelectTimeScrollView"; }

    // Null when none was set or the listener has been destroyed, so callers test it before use.
    std::shared_ptr<SelectTimeScrollViewDelegate> delegates() const { return delegates_.lock(); }
    void setDelegates(std::weak_ptr<SelectTimeScrollViewDelegate> delegates) {
        delegates_ = std::move(delegates);
    }
    // Null before setup and after the grid's owner has let it go.
    std::shared_ptr<CJMonthDayViewController> monthAndDayController() const {
        return monthAndDayController_.lock();
    }
    // Clear until setSelectMonthDayColor is called; the colour that setup gives the grid is not
    // recorded here.
    const ui::Color& selectMonthDayColor() const { return selectMonthDayColor_; }
    void setSelectMonthDayColor(const ui::Color& color);

    void setUpAllControllerWithSuperControll(ui::ViewController& superController);
    void setUpMonthAndDayWithSuperController(ui::ViewController& superController);
    void refreshControlWithYear_month_day(const std::string& year, const std::string& month,
                                          const std::string& day);

    void monthAndDayController_didSelectIndexPath_GregoiainCalendar_chineseCalendar(
        CJMonthDayViewController& controller, const ui::IndexPath& indexPath,
        const std::string& gregoiainCalendar, const std::string& chineseCalendar) override;

  private:
    std::weak_ptr<SelectTimeScrollViewDelegate> delegates_;
    std::weak_ptr<CJMonthDayViewController> monthAndDayController_;
    ui::Color selectMonthDayColor_ = ui::Color::clearColor();
};

}  // namespace parlivo
