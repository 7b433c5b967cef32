/*
 * Declares a form screen that takes a starting area from its opener and collects three texts. It
 * serves its own table as data source, row delegate and text field delegate. The opener sets the
 * area and its code before the screen is shown, and countryCode gives the code in force
 * afterwards.
 */
#pragma once

#include <memory>
#include <string>

#include "account/AccountTable.h"
#include "account/views/AreaPickerView.h"
#include "foundation/BaseViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// "添加学校": the area, the school's name, the user's full name and a mobile number. Its button
// sends nothing: the form only collects.
class AddSchoolViewController : public BaseViewController,
                                public AccountTable::Delegate,
                                public ui::TableViewDataSource,
                                public ui::TextFieldDelegate {
  public:
    // Only stores the text; the header picks it up while the view loads, so a later call does not
    // change the label.
    void setArea(std::string area) { area_ = std::move(area); }
    void setCountryCode(std::string code) { countryCode_ = std::move(code); }
    const std::string& countryCode() const { return countryCode_; }

    void viewDidLoad() override;
    void changeArea();
    void confirm() {}

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;

  private:
    std::shared_ptr<ui::View> header(double width);
    std::shared_ptr<ui::View> footer(double width);

    std::string area_;
    std::string countryCode_;
    std::shared_ptr<ui::Label> areaLabel_;
    // The three fields are null until the table has asked for their rows.
    std::shared_ptr<ui::TextField> schoolTextField_;
    std::shared_ptr<ui::TextField> nameTextField_;
    std::shared_ptr<ui::TextField> phoneTextField_;
    // Null until the user first changes the area.
    std::shared_ptr<AreaPickerView> picker_;
};

}  // namespace parlivo
