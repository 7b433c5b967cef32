#pragma once

#include <memory>

#include "classes/StudyRecordsOfTeacherController.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// Finds students of the open class by name or student number and lists their learning records
// as the teacher's list does, in the view type, order and kinds handed over, for today. The
// search field sits in the navigation bar while the screen shows; the accepted text stays in
// force for every page and every later showing.
class SearchLearningRecordsController : public StudyRecordsOfTeacherController, public ui::TextFieldDelegate {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Keeps the filters handed over.
    void initSearchConditions() override {}
    void setUpView() override;

    void resetNavigational();
    void searchMemberAction();

    bool textFieldShouldReturn(ui::TextField& textField) override;
    void touchesBegan_withEvent(const ui::Touch& touch) override;

    const std::shared_ptr<ui::TextField>& txtF_search() const { return txtF_search_; }
    void setTxtF_search(std::shared_ptr<ui::TextField> field) { txtF_search_ = std::move(field); }

  private:
    std::shared_ptr<ui::TextField> txtF_search_;
};

}  // namespace parlivo
