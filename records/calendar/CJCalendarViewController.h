#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"
#include "records/calendar/CJDecisionView.h"
#include "records/calendar/CJSelectTimeScrollView.h"
#include "records/calendar/CJShowTimeView.h"

namespace parlivo {

class CJCalendarViewController;

// What the owner of a date picker implements to hear of the day confirmed with "确定". An owner
// that does not derive from it is never told, and then "确定" does nothing.
class CalendarViewControllerDelegate {
  public:
    virtual ~CalendarViewControllerDelegate() = default;
    virtual void CalendarViewController_didSelectActionYear_month_day(CJCalendarViewController& controller,
                                                                      const std::string& year,
                                                                      const std::string& month,
                                                                      const std::string& day) = 0;
};

// A month grid from 1970 to 2100 over a dimmed background, with "今日", "取消" and "确定" below
// it. It opens on the local day; the owner sets another with setYear_month_day.
class CJCalendarViewController : public ui::ViewController,
                                 public SelectTimeScrollViewDelegate,
                                 public DecisionDelegate {
  public:
    // Builds the view at once and chooses the current local day.
    static std::shared_ptr<CJCalendarViewController> init();

    std::shared_ptr<ui::ViewController> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ui::ViewController> delegate) { delegate_ = std::move(delegate); }

    // A day that is not a real one of 1970-01-01 … 2100-12-31 changes nothing.
    void setYear_month_day(const std::string& year, const std::string& month, const std::string& day);
    void setDate(double date);
    void setCustomDate(double date);
    std::optional<double> Date() const { return date_; }
    void setContentColor(const ui::Color& color);
    void setContentBackgroundColor(const ui::Color& color);

    const CJShowTimeView& showTimeView() const { return showTimeView_; }
    std::shared_ptr<ui::View> bgView() const { return bgView_.lock(); }
    std::shared_ptr<CJSelectTimeScrollView> selectScrollView();
    std::shared_ptr<CJDecisionView> decisionView() const { return decisionView_.lock(); }

    void viewDidLoad() override;

    void selectTimeView_didSelectMonthAndDayAtIndexPath_GregoiainCalendar_chineseCalendar(
        CJSelectTimeScrollView& view, const ui::IndexPath& indexPath, const std::string& gregoiainCalendar,
        const std::string& chineseCalendar) override;
    void DecisionDidSelectNow(CJDecisionView& view) override;
    void DecisionDidSelectCancel(CJDecisionView& view) override;
    void DecisionDidSelectAction(CJDecisionView& view) override;

  private:
    // The present moment read so that its GMT day is the local day.
    static double localNow();
    static bool isWithinGrid(double date);

    std::weak_ptr<ui::ViewController> delegate_;
    std::optional<double> date_;
    CJShowTimeView showTimeView_;
    std::optional<ui::Color> contentColor_;
    std::optional<ui::Color> contentBackgroundColor_;
    std::weak_ptr<ui::View> bgView_;
    std::shared_ptr<CJSelectTimeScrollView> selectScrollView_;
    std::weak_ptr<CJDecisionView> decisionView_;
};

}  // namespace parlivo
