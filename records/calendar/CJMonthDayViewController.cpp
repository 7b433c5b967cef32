/*
 * Lays out months as sections of a seven-column grid and maps between a date and its cell. A
 * section number gives year and month, and the weekday of the first gives the number of blank
 * cells before day 1; cell building uses this mapping forwards and
 * refreshControlWithYear_month_day uses it backwards, so both must change together. Month lengths,
 * weekdays and lunar texts come from the shared CJUseTime. A tap is answered from the texts stored
 * in the tapped cell and goes to the weakly held delegate.
 */
#include "records/calendar/CJMonthDayViewController.h"

#include <array>

#include "foundation/views/UIColorHex.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "records/calendar/CJMonthDayCollectionCell.h"

namespace parlivo {

namespace {

constexpr const char* kDayCell = "monthDayViewCell";
constexpr const char* kMonthHeader = "monthDayViewHeader";
constexpr int kTitleTag = 11;
constexpr double kHeaderHeight = 44;
constexpr std::array<const char*, 7> kWeekdayTitles = {"周日", "周一", "周二", "周三",
                                                       "周四", "周五", "周六"};

// Sections count months from January 1970: section 554 gives 1970 + 46 = 2016, and its remainder 2
// gives month 3, so it is March 2016.
int yearOfSection(int section) {
    return CJMonthDayViewController::kFirstYear + section / 12;
}

int monthOfSection(int section) {
    return section % 12 + 1;
}

}  // namespace

// Fetched at first use and then kept, so later calls go to the same instance.
CJUseTime& CJMonthDayViewController::useTime() {
    if (!useTime_) {
        useTime_ = CJUseTime::sharedInstance();
    }
    return *useTime_;
}

std::shared_ptr<ui::CollectionView> CJMonthDayViewController::collectionView() {
    return std::dynamic_pointer_cast<ui::CollectionView>(view());
}

void CJMonthDayViewController::loadView() {
    const double side = frame_.width() / 7;
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    layout->setItemSize({side, side});
    layout->setMinimumLineSpacing(5);
    // Seven squares of a seventh already take the full width. A positive gap would leave no room
    // for the seventh and break the week across two lines.
    layout->setMinimumInteritemSpacing(-2);
    layout->setSectionInset({10, 0, 15, 0});
    layout->setHeaderReferenceSize({ui::Screen::mainScreen().bounds().width(), kHeaderHeight});
    auto grid = ui::CollectionView::create(frame_, layout);
    grid->setShowsVerticalScrollIndicator(false);
    grid->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xEFF7DA, 1));
    setView(grid);
}

void CJMonthDayViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto grid = collectionView();
    grid->registerClass_forCellWithReuseIdentifier<CJMonthDayCollectionCell>(kDayCell);
    grid->registerClass_forSupplementaryViewOfKind_withReuseIdentifier<ui::CollectionReusableView>(
        ui::kCollectionElementKindSectionHeader, kMonthHeader);
    // Needs the controller to be owned by a shared_ptr already, as it is when it comes from
    // initWithFrame.
    const auto self = std::dynamic_pointer_cast<CJMonthDayViewController>(shared_from_this());
    grid->setDataSource(self);
    grid->setDelegate(self);
}

std::string CJMonthDayViewController::getDateStrForSection_day(int section, int day) {
    return std::to_string(yearOfSection(section)) + "-" + std::to_string(monthOfSection(section)) + "-" +
           std::to_string(day);
}

std::string CJMonthDayViewController::firstDayOfSection(int section) {
    return std::to_string(yearOfSection(section)) + "-" + std::to_string(monthOfSection(section)) + "-01";
}

int CJMonthDayViewController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return kSectionCount;
}

// Whole weeks, so blanks count as items too. March 2016 has 2 blanks and 31 days, 33 cells in all,
// which takes 5 weeks or 35 items; with fewer, the last days would have no cell.
int CJMonthDayViewController::collectionView_numberOfItemsInSection(ui::CollectionView&, int section) {
    return 7 * useTime().timeFewWeekInMonth(firstDayOfSection(section));
}

std::shared_ptr<ui::CollectionViewCell> CJMonthDayViewController::collectionView_cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CJMonthDayCollectionCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kDayCell, indexPath));
    const std::string first = getDateStrForSection_day(indexPath.section, 1);
    // Both fields are overwritten for whichever cell is being built, so between calls they
    // describe the month of the last cell asked for, not the month chosen.
    monthNumber_ = useTime().timeNumberOfDaysInString(first);
    dayOfWeek_ = useTime().timeMonthWeekDayOfFirstDay(first);
    const int item = indexPath.item();
    // Weekdays count from Sunday as 0. For March 2016 the first is a Tuesday, 2, so items 0 and 1
    // are blank, items 2 to 32 are days 1 to 31, and items 33 and 34 are blank again.
    if (item < dayOfWeek_ || item > dayOfWeek_ + monthNumber_ - 1) {
        // A blank cell returns with whatever texts it had from earlier use; being hidden is what
        // keeps it from being selected and those texts from being reported.
        cell->setHidden(true);
        return cell;
    }
    // The cell may have served as a blank before, so it has to be shown again.
    cell->setHidden(false);
    const int day = item - dayOfWeek_ + 1;
    const std::string text = getDateStrForSection_day(indexPath.section, day);
    cell->setGregoiainDay(std::to_string(day));
    cell->setLunarDay(useTime().timeChineseDaysWithDate(text));
    cell->setGregoiainCalendar(text);
    cell->setChineseCalendar(useTime().timeChineseCalendarWithString(text));
    // A reused cell keeps the circle colour it got first.
    if (!cell->selectedBackgroundView()) {
        cell->setSelectedBackgroundView(makeSelectedBackground());
    }
    return cell;
}

// Half the side as corner radius turns the square into a circle: a grid 350 wide gives a side of
// 50 and a radius of 25. The colour is copied from selectColor_ here, so setSelectColor has no
// effect on circles already made.
std::shared_ptr<ui::View> CJMonthDayViewController::makeSelectedBackground() const {
    const double side = frame_.width() / 7;
    auto background = ui::View::create({0, 0, side, side});
    auto circle = ui::View::create({0, 0, side, side});
    circle->layer().setCornerRadius(side / 2);
    circle->setClipsToBounds(true);
    circle->setBackgroundColor(selectColor_);
    background->addSubview(circle);
    return background;
}

std::shared_ptr<ui::CollectionReusableView>
CJMonthDayViewController::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) {
    if (kind != ui::kCollectionElementKindSectionHeader) {
        return nullptr;
    }
    auto header = collectionView.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
        kind, kMonthHeader, indexPath);
    // The title's tag marks a header that is already built. Without this test a reused header
    // would gain another title and seven more weekday labels each time it came back.
    if (!header->viewWithTag(kTitleTag)) {
        buildHeader(*header);
    }
    auto title = std::dynamic_pointer_cast<ui::Label>(header->viewWithTag(kTitleTag));
    const int section = indexPath.section;
    title->setText(std::to_string(monthOfSection(section)) + "月 " + std::to_string(yearOfSection(section)) +
                   "年");
    title->setFont(ui::Font::systemFontOfSize(CJMonthDayCollectionCell::isLargeTabletScreen() ? 21 : 18));
    title->setTextColor(UIColorHex::colorWithHex_alpha(0xFD881E, 1));
    // The label must take the size of its new text before its frame is read, or the centring below
    // would use the previous month's width.
    title->sizeToFit();
    const ui::Rect bounds = header->bounds();
    const ui::Rect fitted = title->frame();
    // Centred across the width and within the upper half, as the weekdays fill the lower one. In a
    // header of 320 by 44, a title of 100 by 20 lands at x 110, y 1.
    title->setFrame({(bounds.width() - fitted.width()) / 2, (bounds.height() / 2 - fitted.height()) / 2,
                     fitted.width(), fitted.height()});
    return header;
}

void CJMonthDayViewController::buildHeader(ui::CollectionReusableView& header) const {
    auto title = ui::Label::create();
    title->setTag(kTitleTag);
    header.addSubview(title);
    const ui::Rect bounds = header.bounds();
    const double column = bounds.width() / 7;
    for (std::size_t k = 0; k < kWeekdayTitles.size(); ++k) {
        auto weekday = ui::Label::create({static_cast<double>(k) * column, bounds.height() / 2, column, 22});
        weekday->setText(kWeekdayTitles[k]);
        weekday->setFont(ui::Font::systemFontOfSize(15));
        weekday->setTextColor(UIColorHex::colorWithHex_alpha(0x7C8A1F, 1));
        weekday->setTextAlignment(ui::TextAlignment::Center);
        header.addSubview(weekday);
    }
}

bool CJMonthDayViewController::collectionView_shouldSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                                          const ui::IndexPath& indexPath) {
    // Blank positions before the first and after the last day take no taps.
    const auto cell = collectionView.cellForItemAtIndexPath(indexPath);
    // A position whose cell is not at hand gives null and is refused as well.
    return cell && !cell->isHidden();
}

void CJMonthDayViewController::collectionView_didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       const ui::IndexPath& indexPath) {
    const auto cell =
        std::dynamic_pointer_cast<CJMonthDayCollectionCell>(collectionView.cellForItemAtIndexPath(indexPath));
    if (const auto listener = delegate(); listener && cell) {
        listener->monthAndDayController_didSelectIndexPath_GregoiainCalendar_chineseCalendar(
            *this, indexPath, cell->gregoiainCalendar(), cell->chineseCalendar());
    }
}

void CJMonthDayViewController::refreshControlWithYear_month_day(const std::string& year,
                                                                const std::string& month,
                                                                const std::string& day) {
    const auto date = useTime().strToDate(year + "-" + month + "-" + day);
    if (!date) {
        return;
    }
    // The date is written out again so that parts given without leading zeros can be cut at fixed
    // places. The cuts rely on a form like 2016-03-05: year at 0, month at 5, day at 8.
    const std::string text = useTime().dataToString(*date);
    const int y = std::stoi(text.substr(0, 4));
    const int m = std::stoi(text.substr(5, 2));
    const int d = std::stoi(text.substr(8, 2));
    // The reverse of yearOfSection and monthOfSection: March 2016 gives 12 * 46 + 2 = 554. Valid
    // results run from 0 to 1571, and others stop at the test below before they reach the grid.
    const int section = 12 * (y - kFirstYear) + (m - 1);
    if (section < 0 || section >= kSectionCount) {
        return;
    }
    // Blanks before day 1 shift the item: 5 March 2016 is 2 + 5 - 1 = 6, the Saturday that ends
    // the first row.
    const int first = useTime().timeMonthWeekDayOfFirstDay(year + "-" + month + "-1");
    collectionView()->selectItemAtIndexPath_animated_scrollPosition(
        ui::IndexPath{section, first + d - 1}, false, ui::CollectionViewScrollPosition::CenteredVertically);
}

}  // namespace parlivo
