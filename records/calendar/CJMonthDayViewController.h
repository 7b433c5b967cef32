#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"
#include "platform/ui/Color.h"
#include "platform/ui/ViewController.h"
#include "records/calendar/CJUseTime.h"

namespace parlivo {

class CJMonthDayViewController;

// The panel that carries the month grid hears of a tapped day through this.
class MonthAndDayControllerDelegate {
  public:
    virtual ~MonthAndDayControllerDelegate() = default;
    virtual void monthAndDayController_didSelectIndexPath_GregoiainCalendar_chineseCalendar(
        CJMonthDayViewController& controller, const ui::IndexPath& indexPath,
        const std::string& gregoiainCalendar, const std::string& chineseCalendar) = 0;
};

// Every month from January 1970 to December 2100 in Sunday-first weeks, one section a month;
// only the cells on screen are built.
class CJMonthDayViewController : public ui::ViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate {
  public:
    static constexpr int kFirstYear = 1970;
    static constexpr int kSectionCount = 131 * 12;

    explicit CJMonthDayViewController(const ui::Rect& frame) : frame_(frame) {}
    static std::shared_ptr<CJMonthDayViewController> initWithFrame(const ui::Rect& frame) {
        return std::make_shared<CJMonthDayViewController>(frame);
    }

    const ui::Color& selectColor() const { return selectColor_; }
    void setSelectColor(const ui::Color& color) { selectColor_ = color; }
    std::shared_ptr<MonthAndDayControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MonthAndDayControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    int monthNumber() const { return monthNumber_; }
    int dayOfWeek() const { return dayOfWeek_; }
    CJUseTime& useTime();
    std::shared_ptr<ui::CollectionView> collectionView();

    // Selects the day without telling the delegate and scrolls it to the vertical centre. A
    // text that is no day of 1970-01-01 … 2100-12-31 changes nothing.
    void refreshControlWithYear_month_day(const std::string& year, const std::string& month,
                                          const std::string& day);
    // "2016-3-5": year, month and day without leading zeros.
    static std::string getDateStrForSection_day(int section, int day);

    void loadView() override;
    void viewDidLoad() override;

    int numberOfSectionsInCollectionView(ui::CollectionView& collectionView) override;
    int collectionView_numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionView_cellForItemAtIndexPath(
        ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) override;
    bool collectionView_shouldSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                    const ui::IndexPath& indexPath) override;
    void collectionView_didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                 const ui::IndexPath& indexPath) override;

  private:
    // "%ld-%ld-01" of the section's month: what the calendar service is asked about it.
    static std::string firstDayOfSection(int section);
    std::shared_ptr<ui::View> makeSelectedBackground() const;
    void buildHeader(ui::CollectionReusableView& header) const;

    ui::Rect frame_;
    ui::Color selectColor_ = ui::Color::clearColor();
    std::weak_ptr<MonthAndDayControllerDelegate> delegate_;
    int monthNumber_ = 0;
    int dayOfWeek_ = 0;
    std::shared_ptr<CJUseTime> useTime_;
};

}  // namespace parlivo
