/*
 * Runs the class creation form and sends what was chosen. The school, class name and cover each
 * come back from their own chooser and are kept in a field as well as shown on the form; the
 * request is built from the fields, not from the form. isCanCreateClass_ lets one creation run at
 * a time: createClassAction clears it, and a refusal or failure sets it again.
 */
#include "classes/ClassOfCreateController.h"

#include "account/UtilLoginMethod.h"
#include "account/screens/SelectSchoolViewController.h"
#include "api/NetworkServiceClass.h"
#include "classes/SelectClassController.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/JpegData.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr double kCoverJpegQuality = 0.8;

}  // namespace

void ClassOfCreateController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    loadCreateForm();
}

// The order matters: the form must exist before initClassData, which writes into it. Both
// addRightBarButton and initClassData are virtual, so a derived screen's versions run if it calls
// this.
void ClassOfCreateController::loadCreateForm() {
    setTitle("创建班级");
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    addRightBarButton();
    isCanCreateClass_ = true;
    setStanderBackButton();
    // The whole screen, under the bar: the navigation insets the form's rows below it.
    viewOfCreateClass_ = ViewOfCreateClass::initWithFrame(ui::Screen::mainScreen().bounds());
    viewOfCreateClass_->setDelegate(std::dynamic_pointer_cast<ViewOfCreateClassDelegate>(shared_from_this()));
    view()->addSubview(viewOfCreateClass_);
    initClassData();
}

void ClassOfCreateController::addRightBarButton() {
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "创建", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { createClassAction(); }));
}

void ClassOfCreateController::initClassData() {
    viewOfCreateClass_->setSelectSchool(selectSchool_);
    // The cover is passed on only when there is one, so the form otherwise keeps what it shows.
    // The school is passed even when none is chosen.
    if (selectImg_) {
        viewOfCreateClass_->resetSelectImg(selectImg_);
    }
}

void ClassOfCreateController::selectSchoolClicked() {
    auto schools = std::make_shared<SelectSchoolViewController>();
    // The choice is stored for the request and shown on the form; updating just one would let the
    // two disagree.
    schools->setSelectCompleted([this](const ModelSchool& school) {
        selectSchool_ = school;
        viewOfCreateClass_->setSelectSchool(school);
    });
    navigationController()->pushViewController_animated(schools, true);
}

void ClassOfCreateController::selectClassRoomClicked() {
    auto picker = std::make_shared<SelectClassController>();
    picker->setSelectClassComplete([this](const std::string& className) {
        selectClassName_ = className;
        viewOfCreateClass_->setSelectClass(className);
    });
    navigationController()->pushViewController_animated(picker, true);
}

void ClassOfCreateController::selectCoverClicked() {
    // The picker is built on the first tap and kept, so later taps show the same one again.
    if (!pickPhotoView_) {
        pickPhotoView_ = PickImageView::initWithTitle_forController_forView_delegate(
            "选择封面来源", std::weak_ptr<ui::ViewController>(sharedAs<ui::ViewController>()), view(),
            std::dynamic_pointer_cast<PickImageViewDelegate>(shared_from_this()));
    }
    pickPhotoView_->show();
}

void ClassOfCreateController::myPickerDidSlectedImage(const ui::ImagePtr& image) {
    selectImg_ = image;
    viewOfCreateClass_->resetSelectImg(image);
}

// The flag is cleared before the checks, so each early return below has to go through
// createFailed, or the button would stay dead.
void ClassOfCreateController::createClassAction() {
    if (!isCanCreateClass_) {
        return;
    }
    isCanCreateClass_ = false;
    // A name that was never picked becomes an empty string here, so it gets the same tip as one
    // with nothing left after normalising.
    const std::string className = NormalisedText::normalised(selectClassName_.value_or(""));
    if (!selectSchool_ || className.empty()) {
        createFailed("请完善班级信息");
        return;
    }
    // Login is checked after the form, so a user with both problems is told about the form first.
    if (!UtilLoginMethod::userIsLogined()) {
        createFailed("您还未登录，请先登录");
        return;
    }
    // The cover is optional: without one, an empty Data is sent and creation goes ahead.
    const Data cover = selectImg_ ? ui::UIImageJPEGRepresentation(selectImg_, kCoverJpegQuality) : Data();
    requests().send(NetworkServiceClass::requestCreateClassWithSchool_className_coverPic_success_failure,
                    text::integerValue(selectSchool_->schoolId), *selectClassName_, cover,
                    whenAccepted([this] {
                        // Shown on the window because backAction takes this screen away, and a tip
                        // on its own view would go with it.
                        showSuccessTipsToWindow("班级创建成功");
                        backAction();
                    }).onFailure([this] {
                          isCanCreateClass_ = true;
                      }).orTip("服务器未知错误，班级创建失败"));
}

void ClassOfCreateController::createFailed(const std::string& tip) {
    showFailedTips(tip);
    isCanCreateClass_ = true;
}

}  // namespace parlivo
