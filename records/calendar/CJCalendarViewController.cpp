/*
 * Shows a date picker over a dimmed background and hands the chosen day to its delegate as year,
 * month and day texts. Dates are seconds since 1970, read in GMT, so the current moment is first
 * shifted by localNow to carry the local day. setDate checks the range and setCustomDate spreads
 * the day to showTimeView_ and the scrolling panel; a tap in the panel writes back to
 * showTimeView_ alone. Confirming therefore reads showTimeView_, whichever way the day got there.
 */
#include "records/calendar/CJCalendarViewController.h"

#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/core/TextOccurrences.h"
#include "platform/ui/Screen.h"
#include "records/calendar/CJUseTime.h"

namespace parlivo {

namespace {

// 1970-01-01 and 2101-01-01 at midnight GMT: the month grid's days.
constexpr double kFirstGridDay = 0;
// The end is exclusive: 47,847 days of 86,400 seconds after the start, so 2100-12-31 is the last
// day accepted.
constexpr double kEndOfGrid = 4133980800;

}  // namespace

// The building steps call shared_from_this(), so they have to run here, once a shared_ptr owns the
// screen, and not in a constructor.
std::shared_ptr<CJCalendarViewController> CJCalendarViewController::init() {
    auto screen = std::make_shared<CJCalendarViewController>();
    screen->view();
    screen->view()->setFrame(ui::Screen::mainScreen().bounds());
    screen->setDate(localNow());
    return screen;
}

// Reads the clock in the local zone and rebuilds the same wall time in the GMT calendar. At 02:00
// on 5 March in a zone eight hours ahead, GMT still has 18:00 on 4 March; the result is 02:00 GMT
// on 5 March, so the picker names the 5th. If no date can be built, the unshifted moment is used.
double CJCalendarViewController::localNow() {
    const double now = Clock::currentTime();
    DateComponents local = Calendar::current().components(now);
    // Clears the fields that could compete with year, month and day when the date is put together
    // again.
    local.era = kUndefinedComponent;
    local.weekOfYear = local.weekday = local.weekdayOrdinal = kUndefinedComponent;
    return CJUseTime::sharedInstance()->gregorianCalendar().dateFromComponents(local).value_or(now);
}

bool CJCalendarViewController::isWithinGrid(double date) {
    return date >= kFirstGridDay && date < kEndOfGrid;
}

// Created on first use, because setDate or a colour setter may need the panel before viewDidLoad
// has laid it out.
std::shared_ptr<CJSelectTimeScrollView> CJCalendarViewController::selectScrollView() {
    if (!selectScrollView_) {
        selectScrollView_ = ui::make<CJSelectTimeScrollView>();
        selectScrollView_->setDelegates(
            std::dynamic_pointer_cast<CJCalendarViewController>(shared_from_this()));
        selectScrollView_->setScrollEnabled(false);
    }
    return selectScrollView_;
}

void CJCalendarViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto root = view();
    const ui::Rect bounds = root->bounds();
    const double width = bounds.width();
    const double height = bounds.height();

    auto background = ui::View::create(root->frame());
    background->setBackgroundColor(ui::Color::colorWithRed_green_blue_alpha(0.16, 0.17, 0.21, 0.5));
    root->addSubview(background);
    bgView_ = background;

    const auto panel = selectScrollView();
    // On a 400 by 900 screen the panel is 320 by 400 and, once centred, spans 40 to 360 across and
    // 250 to 650 down. The button bar then starts at 40 and 650 and is 89 high (800 / 8 - 11).
    panel->setFrame({0, 0, width - 80, (height - 100) / 2});
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    panel->setCenter({screen.width() / 2, screen.height() / 2});
    panel->setUpAllControllerWithSuperControll(*this);
    root->addSubview(panel);

    auto bar =
        CJDecisionView::initWithFrame({40, panel->frame().maxY(), width - 80, (height - 100) / 8 - 11});
    bar->setBackgroundColor(ui::Color::whiteColor());
    bar->generateDecision();
    bar->setDelegate(std::dynamic_pointer_cast<CJCalendarViewController>(shared_from_this()));
    root->addSubview(bar);
    decisionView_ = bar;
}

// Text that does not parse as a date leaves the current day in place.
void CJCalendarViewController::setYear_month_day(const std::string& year, const std::string& month,
                                                 const std::string& day) {
    const auto date = CJUseTime::sharedInstance()->strToDate(year + "-" + month + "-" + day);
    if (date) {
        setDate(*date);
    }
}

void CJCalendarViewController::setDate(double date) {
    // The grid holds no day outside its years (a device clock set far off, say).
    if (!isWithinGrid(date)) {
        return;
    }
    date_ = date;
    setCustomDate(date);
}

// Neither checks the grid's range nor stores date_; setDate does both before calling it.
void CJCalendarViewController::setCustomDate(double date) {
    auto& time = *CJUseTime::sharedInstance();
    const std::vector<std::string> parts = text::componentsSeparatedByString(time.dataToString(date), "-");
    if (parts.size() < 3) {
        return;
    }
    showTimeView_.headerName = time.timeChineseCalendarWithDate(date);
    showTimeView_.monthText = parts[1];
    showTimeView_.dayText = parts[2];
    showTimeView_.yearText = parts[0];
    selectScrollView()->refreshControlWithYear_month_day(parts[0], parts[1], parts[2]);
}

void CJCalendarViewController::setContentColor(const ui::Color& color) {
    contentColor_ = color;
    showTimeView_.setContentColor(color);
}

void CJCalendarViewController::setContentBackgroundColor(const ui::Color& color) {
    contentBackgroundColor_ = color;
    showTimeView_.setContentBackgroundColor(color);
    selectScrollView()->setSelectMonthDayColor(color);
}

void CJCalendarViewController::
    selectTimeView_didSelectMonthAndDayAtIndexPath_GregoiainCalendar_chineseCalendar(
        CJSelectTimeScrollView&, const ui::IndexPath&, const std::string& gregoiainCalendar,
        const std::string& chineseCalendar) {
    // The text is split as year, month, day. The panel already shows the tapped day, so it is not
    // refreshed, and date_ keeps the value from the last setDate.
    const std::vector<std::string> parts = text::componentsSeparatedByString(gregoiainCalendar, "-");
    if (parts.size() < 3) {
        return;
    }
    showTimeView_.headerName = chineseCalendar;
    showTimeView_.monthText = parts[1];
    showTimeView_.dayText = parts[2];
    showTimeView_.yearText = parts[0];
}

void CJCalendarViewController::DecisionDidSelectNow(CJDecisionView&) {
    // The local day, as on opening: the bare instant would name the GMT day, which is yesterday
    // in the first hours of a day east of Greenwich.
    setDate(localNow());
}

void CJCalendarViewController::DecisionDidSelectCancel(CJDecisionView&) {
    dismissViewControllerAnimated_completion(true);
}

void CJCalendarViewController::DecisionDidSelectAction(CJDecisionView&) {
    // Held until the end of the method because listener is a raw pointer into the same object. A
    // null owner gives a null listener, and the screen then stays open.
    const auto owner = delegate();
    auto* listener = dynamic_cast<CalendarViewControllerDelegate*>(owner.get());
    if (!listener) {
        return;
    }
    listener->CalendarViewController_didSelectActionYear_month_day(
        *this, showTimeView_.yearText, showTimeView_.monthText, showTimeView_.dayText);
    dismissViewControllerAnimated_completion(true);
}

}  // namespace parlivo
