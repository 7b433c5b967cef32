#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/ModelSchool.h"
#include "classes/PickImageView.h"
#include "classes/views/ViewOfCreateClass.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

// A teacher creates a class: a school, a class name and an optional cover, then "创建". The
// class-editing screen derives from it, replacing the loading steps, the right button and the
// filling of the form, and keeps the form, the choosers and the chosen values.
class ClassOfCreateController : public BaseViewController,
                                public PickImageViewDelegate,
                                public ViewOfCreateClassDelegate {
  public:
    void viewDidLoad() override;
    virtual void addRightBarButton();
    virtual void initClassData();
    void createClassAction();

    void selectSchoolClicked() override;
    void selectClassRoomClicked() override;
    void selectCoverClicked() override;
    void myPickerDidSlectedImage(const ui::ImagePtr& image) override;

    bool isCanCreateClass() const { return isCanCreateClass_; }
    const std::shared_ptr<ViewOfCreateClass>& viewOfCreateClass() const { return viewOfCreateClass_; }
    const std::optional<ModelSchool>& selectSchool() const { return selectSchool_; }
    const ui::ImagePtr& selectImg() const { return selectImg_; }
    const std::optional<std::string>& selectClassName() const { return selectClassName_; }

  protected:
    // The create screen's own loading steps, which the editing screen replaces whole.
    void loadCreateForm();
    // Shows why the form's action did not go, and lets the next tap try again.
    void createFailed(const std::string& tip);

    bool isCanCreateClass_ = false;
    std::shared_ptr<ViewOfCreateClass> viewOfCreateClass_;
    std::optional<ModelSchool> selectSchool_;
    ui::ImagePtr selectImg_;
    std::optional<std::string> selectClassName_;
    std::shared_ptr<PickImageView> pickPhotoView_;
};

}  // namespace parlivo
