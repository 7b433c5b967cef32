#pragma once

#include <memory>

#include "foundation/BaseViewController.h"
#include "foundation/popups/SharePopView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "records/ModelClass.h"

namespace parlivo {

// The first step of joining a class: the user types a class number, the class is looked up and
// handed to the join confirmation. The user may also share the application with the teacher.
class ClassOfJoinInController : public BaseViewController, public ui::TextFieldDelegate {
  public:
    void viewDidLoad() override;
    void setUpJoinView();
    // "下一步": looks the trimmed number up; ignored while a look-up is on its way.
    void nextStep();
    void gotoSearchedClassDetailView();
    void shareAction(ui::Button& sender);
    // Keeps the keyboard up: the return key neither looks up nor hides it.
    bool textFieldShouldReturn(ui::TextField& textField) override;
    // A touch outside the field (the field keeps its own) hides the keyboard.
    void touchesBegan_withEvent(const ui::Touch& touch) override;

    const std::shared_ptr<ui::TextField>& txtF_classCode() const { return txtF_classCode_; }
    const std::shared_ptr<ui::Button>& btn_share() const { return btn_share_; }
    const std::shared_ptr<SharePopView>& sharePopView() const { return sharePopView_; }
    const std::shared_ptr<ModelClass>& searchedClass() const { return searchedClass_; }

  private:
    std::shared_ptr<ui::TextField> txtF_classCode_;
    std::shared_ptr<ui::Button> btn_share_;
    std::shared_ptr<SharePopView> sharePopView_;
    std::shared_ptr<ModelClass> searchedClass_;
    bool isSearching_ = false;
};

}  // namespace parlivo
