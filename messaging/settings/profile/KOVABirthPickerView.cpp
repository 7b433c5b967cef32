/*
 * Lets the user choose a birth date on wheels and reports it as text. Columns 0, 2 and 4 carry
 * year, month and day, and the odd columns carry their unit labels. The length of the day wheel
 * depends on the other two, so column 4 is reloaded whenever a selection may have changed it. A
 * tap on the background button formats the selected date, tells the delegate and then the handler,
 * and removes the view.
 */
#include "messaging/settings/profile/KOVABirthPickerView.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/ui/Color.h"

namespace parlivo {

namespace {

// Both limits are inclusive and shared by the year wheel and isVaildBirth; the first is also the
// offset between row and year, so row 90 is 1990.
constexpr int kBirthFirstYear = 1900;
constexpr int kBirthLastYear = 2015;
constexpr double kBirthPickerHeight = 250;
// Shares of the picker's width, one per column; the array's size is also the column count. They
// add up to 0.86.
constexpr std::array<double, 6> kBirthColumnShares{0.22, 0.12, 0.14, 0.12, 0.14, 0.12};

struct BirthDate {
    int year;
    int month;
    int day;
};

// "yyyy-MM-dd" exactly, of a real day of the Gregorian calendar.
std::optional<BirthDate> birthDateOf(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    // Checks every position but the two dashes, so the std::stoi calls below get digits only and
    // cannot throw.
    for (const std::size_t at : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[at] < '0' || text[at] > '9') {
            return std::nullopt;
        }
    }
    const BirthDate date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                         std::stoi(text.substr(8, 2))};
    // Refuses days the month lacks: "1990-02-30" fails because that February has 28. The year is
    // not limited here; isVaildBirth does that.
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > KOVABirthPickerView::daysInMonth_year(date.month, date.year)) {
        return std::nullopt;
    }
    return date;
}

}  // namespace

void KOVABirthPickerView::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.5));
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    bkgBtn_ = ui::Button::buttonWithType(ui::Button::Type::System);
    bkgBtn_->setFrame(bounds());
    bkgBtn_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // Needs the view to be owned by a shared_ptr already, so this setup cannot move into the
    // constructor.
    bkgBtn_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { onActionTouchBkgBtn(); });
    addSubview(bkgBtn_);
    pickerView_ = ui::make<ui::PickerView>(ui::Rect{0, 0, bounds().width(), kBirthPickerHeight});
    pickerView_->setAutoresizingMask(ui::FlexibleWidth);
    pickerView_->setBackgroundColor(ui::Color::whiteColor());
    pickerView_->setDataSource(sharedAs<KOVABirthPickerView>());
    pickerView_->setDelegate(sharedAs<KOVABirthPickerView>());
    // Added after the button, so the wheels lie above it and touches on them do not count as
    // background taps.
    addSubview(pickerView_);
}

void KOVABirthPickerView::layoutSubviews() {
    View::layoutSubviews();
    auto frame = pickerView_->frame();
    // Keeps the wheels at the bottom edge: in a view 667 high, a 250-high picker starts at 417.
    frame.origin.y = bounds().height() - frame.height();
    pickerView_->setFrame(frame);
}

void KOVABirthPickerView::refreshWithBrith(const std::string& birth) {
    // Always holds a date, since the fallback text is itself valid; that is why it is read below
    // without a check.
    const auto date = birthDateOf(isVaildBirth(birth) ? birth : "1990-01-01");
    pickerView_->selectRow_inComponent_animated(std::max(date->year - kBirthFirstYear, 0), 0, false);
    pickerView_->selectRow_inComponent_animated(std::max(date->month - 1, 0), 2, false);
    // Year and month must be selected first, as the day count is taken from them. For "2000-02-29"
    // the reload gives 29 rows, and only then does row 28 exist.
    pickerView_->reloadComponent(4);
    pickerView_->selectRow_inComponent_animated(std::max(date->day - 1, 0), 4, false);
}

void KOVABirthPickerView::showInView(const std::shared_ptr<ui::View>& view, Handler onCompletion) {
    setFrame(view->bounds());
    view->addSubview(sharedAs<KOVABirthPickerView>());
    handler_ = std::move(onCompletion);
}

void KOVABirthPickerView::onActionTouchBkgBtn() {
    // Removing the view, or a callback, may drop the last outside reference; this one keeps the
    // object alive until the method ends.
    const auto keepAlive = sharedAs<KOVABirthPickerView>();
    const auto birth = formateDate_month_day(year(), month(), day());
    if (const auto delegate = delegate_.lock()) {
        delegate->didSelectBirth(birth);
    }
    if (handler_) {
        handler_(birth);
    }
    removeFromSuperview();
}

int KOVABirthPickerView::year() const {
    return pickerView_->selectedRowInComponent(0) + kBirthFirstYear;
}

int KOVABirthPickerView::month() const {
    return pickerView_->selectedRowInComponent(2) + 1;
}

int KOVABirthPickerView::day() const {
    return pickerView_->selectedRowInComponent(4) + 1;
}

int KOVABirthPickerView::daysInMonth_year(int month, int year) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    // Century years are leap only when divisible by 400: February has 28 days in 1900 and 29 in
    // 2000.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string KOVABirthPickerView::formateDate_month_day(int year, int month, int day) {
    char text[40];  // three full-width integers and two dashes: never cut
    std::snprintf(text, sizeof text, "%d-%02d-%02d", year, month, day);
    return text;
}

bool KOVABirthPickerView::isVaildBirth(const std::string& value) {
    const auto date = birthDateOf(value);
    return date && date->year >= kBirthFirstYear && date->year <= kBirthLastYear;
}

int KOVABirthPickerView::numberOfComponentsInPickerView(ui::PickerView&) {
    return static_cast<int>(kBirthColumnShares.size());
}

int KOVABirthPickerView::pickerView_numberOfRowsInComponent(ui::PickerView&, int component) {
    switch (component) {
        case 0:
            return kBirthLastYear - kBirthFirstYear + 1;
        case 2:
            return 12;
        case 4:
            // Depends on the live month and year wheels, so the picker has to be told to reload
            // when they turn.
            return daysInMonth_year(month(), year());
        default:
            return 1;
    }
}

std::optional<std::string> KOVABirthPickerView::pickerView_titleForRow_forComponent(ui::PickerView&, int row,
                                                                                    int component) {
    switch (component) {
        case 0:
            return std::to_string(row + kBirthFirstYear);
        case 1:
            return "年";
        case 3:
            return "月";
        case 5:
            return "日";
        // Month and day rows count from zero, so row 0 reads "1", without a leading zero.
        default:
            return std::to_string(row + 1);
    }
}

double KOVABirthPickerView::pickerView_widthForComponent(ui::PickerView& pickerView, int component) {
    return component >= 0 && component < static_cast<int>(kBirthColumnShares.size())
               ? kBirthColumnShares[component] * pickerView.bounds().width()
               : 0;
}

void KOVABirthPickerView::pickerView_didSelectRow_inComponent(ui::PickerView& pickerView, int, int) {
    // Turning from January to February 1990 cuts the day wheel from 31 rows to 28. The reload runs
    // for any column, the day's own included.
    pickerView.reloadComponent(4);
}

}  // namespace parlivo
