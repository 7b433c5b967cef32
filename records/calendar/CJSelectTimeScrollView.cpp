/*
 * Places a month grid inside a scroll panel, passes dates down to it and its taps up to the
 * panel's own delegate. setUpAllControllerWithSuperControll has to run before a date is set,
 * because until then there is no grid and refreshControlWithYear_month_day does nothing.
 */
#include "records/calendar/CJSelectTimeScrollView.h"

namespace parlivo {

void CJSelectTimeScrollView::setUpAllControllerWithSuperControll(ui::ViewController& superController) {
    setUpMonthAndDayWithSuperController(superController);
    setBackgroundColor(ui::Color::whiteColor());
}

void CJSelectTimeScrollView::setUpMonthAndDayWithSuperController(ui::ViewController& superController) {
    auto grid = CJMonthDayViewController::initWithFrame({0, 0, bounds().width(), bounds().height()});
    // shared_from_this needs the panel to be owned by a shared_ptr by now.
    grid->setDelegate(std::dynamic_pointer_cast<CJSelectTimeScrollView>(shared_from_this()));
    // A weak reference; the local grid keeps the controller alive until the parent takes it below.
    monthAndDayController_ = grid;
    addSubview(grid->view());
    // The picker screen holds the grid.
    superController.addChildViewController(grid);
    // Setup gives the grid this colour without reading selectMonthDayColor_, so a colour of the
    // caller's own has to be set afterwards, and before cells build their circles.
    grid->setSelectColor(ui::Color::colorWithRed_green_blue_alpha(60 / 255.0, 45 / 255.0, 140 / 255.0, 1));
}

void CJSelectTimeScrollView::setSelectMonthDayColor(const ui::Color& color) {
    selectMonthDayColor_ = color;
    if (const auto grid = monthAndDayController()) {
        grid->setSelectColor(color);
    }
}

void CJSelectTimeScrollView::refreshControlWithYear_month_day(const std::string& year,
                                                              const std::string& month,
                                                              const std::string& day) {
    if (const auto grid = monthAndDayController()) {
        grid->refreshControlWithYear_month_day(year, month, day);
    }
}

void CJSelectTimeScrollView::monthAndDayController_didSelectIndexPath_GregoiainCalendar_chineseCalendar(
    CJMonthDayViewController&, const ui::IndexPath& indexPath, const std::string& gregoiainCalendar,
    const std::string& chineseCalendar) {
    if (const auto listener = delegates()) {
        listener->selectTimeView_didSelectMonthAndDayAtIndexPath_GregoiainCalendar_chineseCalendar(
            *this, indexPath, gregoiainCalendar, chineseCalendar);
    }
}

}  // namespace parlivo
