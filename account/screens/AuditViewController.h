/*
 * Declares a form screen that acts as its own table's delegate and data source and as the delegate
 * of its action sheets, so row building, row taps and sheet choices all arrive at this one object.
 * The filled-in values have no model of their own here: they sit in labels, image views, photo
 * data, path strings and a school id, all owned by the screen.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/BaseViewController.h"
#include "platform/core/Value.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// "教师认证": the teacher's audit form (name, sex, school, subject, certificate number and two
// certificate photos) sent in one multipart request, and the state of the audit loaded on
// opening: a form to fill in, under review, rejected with its reason, or approved.
class AuditViewController : public BaseViewController,
                            public ui::TableViewDelegate,
                            public ui::TableViewDataSource,
                            public ui::ActionSheetDelegate {
  public:
    void viewDidLoad() override;

    // Returns a reference to the member, so the pointer is null until the table has been made;
    // copy it to hold the table longer than the screen.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::ImageView>& auditImageView() const { return auditImageView_; }

    void loadAuditInfo();
    void confirm();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::optional<std::string> tableView_titleForHeaderInSection(ui::TableView& tableView,
                                                                 int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void actionSheet_didDismissWithButtonIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;

  private:
    void layoutView();
    std::shared_ptr<ui::View> footer();
    // Takes an optional because there may be no record to show; fillFromRecord() takes a plain
    // reference and so can be called just when a record exists.
    void showStatus(const std::optional<Value>& record);
    void fillFromLoginUser();
    void fillFromRecord(const Value& record);
    // The label comes by value as a shared pointer, so the callee owns a share of it and may keep
    // it past the call.
    void editText(std::uint64_t kind, std::shared_ptr<ui::Label> label);
    void openPhotos();
    // The first failed check's tip, none when the form can go.
    std::optional<std::string> failedCheck() const;

    // The view pointers from here to footer_ start null, so code that can run before they are
    // assigned has to test them.
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::ImageView> auditImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> sexLabel_;
    std::shared_ptr<ui::Label> schoolLabel_;
    std::shared_ptr<ui::Label> subjectLabel_;
    std::shared_ptr<ui::Label> certificateNoLabel_;
    std::shared_ptr<ui::ImageView> lUploadImageView_;
    std::shared_ptr<ui::ImageView> rUploadImageView_;
    std::shared_ptr<ui::Label> reasonLabel_;
    std::shared_ptr<ui::View> footer_;
    // Photo data is kept apart from the image views and from the two path strings below; all four
    // start empty.
    Data lImageData_;
    Data rImageData_;
    std::string certificatePathA_;
    std::string certificatePathB_;
    // Needs its initialiser: unlike the strings and smart pointers above, a plain integer has no
    // constructor to give it a start value.
    std::int32_t schoolId_ = 0;
};

}  // namespace parlivo
