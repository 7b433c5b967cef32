/*
 * Declares a table screen that picks one school. The three filters (`countyCode_`, `phase_` and
 * the text field) sit beside `schools_`, which holds the rows, the page number and the pull-up
 * control together. The screen is its own table delegate, data source and action sheet delegate,
 * so row counts, cells, taps and sheet choices come back to the object that holds the filters.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/SchoolPhase.h"
#include "account/views/AreaPickerView.h"
#include "api/ModelSchool.h"
#include "foundation/BaseViewController.h"
#include "foundation/PagedList.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// "选择学校": the server's school list filtered by area, phase and a typed name, paged by pulling
// up; a confirmed row goes to `selectCompleted` and the screen goes back.
class SelectSchoolViewController : public BaseViewController,
                                   public ui::TableViewDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::ActionSheetDelegate {
  public:
    using SelectCompleted = std::function<void(const ModelSchool& school)>;

    // Replaces any callback set earlier. The screen owns the moved-in function and all it
    // captures, so a callback that holds a shared pointer to this screen would keep the screen
    // alive.
    void setSelectCompleted(SelectCompleted completed) { selectCompleted_ = std::move(completed); }

    void viewDidLoad() override;

    // Reads straight through to `schools_`, as `page()` and `loadMoreControl()` do, so the screen
    // keeps no second copy of the rows or the page number that could drift from the list.
    const std::vector<ModelSchool>& schools() const { return schools_.rows(); }
    std::int32_t page() const { return schools_.page(); }
    const std::string& countyCode() const { return countyCode_; }
    std::int32_t phase() const { return phase_; }
    const std::string& area() const { return area_; }
    // Null until the table has been created.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<PullUpLoadMore>& loadMoreControl() const { return schools_.loadMoreControl(); }

    void loadData();
    void loadMoreData();
    void search();
    // The area picker, made on first use and kept.
    std::shared_ptr<AreaPickerView> picker();

    // The location row, which no list row asks for: the located city and "重新定位".
    std::shared_ptr<ui::TableViewCell> gpsCell();
    const std::shared_ptr<ui::Label>& cityLabel() const { return cityLabel_; }
    void requestLocation();
    void findCountryCodeForCountry_city_province(const std::string& country, const std::string& city,
                                                 const std::string& province);
    // Pushes the add-school screen with the located area (no control calls it).
    void toAddSchool();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;

  private:
    void layoutSearchBar(double width);
    void layoutFilterBar(double top, double width);
    void segmentSelect(ui::Button& button);
    void locationFailed(const std::string& text);

    SelectCompleted selectCompleted_;
    using SchoolList = PagedList<ModelSchool>;
    SchoolList schools_;
    // Kept as text, so the leading zeros of a code survive. It has a value from the start, while
    // `area_` begins empty.
    std::string countyCode_ = "000000";
    std::int32_t phase_ = SchoolPhaseAll;
    std::string area_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::TableView> tableView_;
    // Weak, so remembering the selected button doesn't keep it alive; lock it and test the result
    // before use.
    std::weak_ptr<ui::Button> selectedBtn_;
    // Null until `picker()` first runs, so go through that method rather than reading the field.
    std::shared_ptr<AreaPickerView> picker_;
    std::shared_ptr<ui::Label> cityLabel_;
    std::shared_ptr<ui::Control> gpsControl_;
    // Like `cityLabel_` and `gpsControl_`, null until the location row is built; code that updates
    // the row has to allow for that.
    std::shared_ptr<ui::TableViewCell> gpsCell_;
};

}  // namespace parlivo
