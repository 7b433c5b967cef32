#include "classes/ClassOfEditController.h"

#include "account/UtilLoginMethod.h"
#include "api/NetworkServiceClass.h"
#include "foundation/text/NormalisedText.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/JpegData.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

constexpr double kEditCoverJpegQuality = 0.8;

// The reply's "coverUrl" text; none when the reply has no such text.
std::optional<std::string> savedCoverUrl(const Value& data) {
    if (!data.is_object()) {
        return std::nullopt;
    }
    const auto found = data.find("coverUrl");
    if (found == data.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

}  // namespace

void ClassOfEditController::viewDidLoad() {
    ClassOfCreateController::viewDidLoad();
    setTitle("编辑班级");
    if (modelOfClass_) {
        selectClassName_ = modelOfClass_->name();
    }
}

void ClassOfEditController::addRightBarButton() {
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "保存", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { saveClassInfo(); }));
}

void ClassOfEditController::initClassData() {
    // The form shows the class's school by name only; no school counts as picked until the
    // user picks one, so a save without a pick sends none.
    ModelSchool school;
    school.schoolName = modelOfClass_ ? modelOfClass_->schoolName() : std::string();
    viewOfCreateClass_->setSelectSchool(school);
    viewOfCreateClass_->setSelectClass(modelOfClass_ ? modelOfClass_->name() : std::string());
    viewOfCreateClass_->setClassCoverUrl(modelOfClass_ ? modelOfClass_->coverUrl() : std::string());
}

void ClassOfEditController::saveClassInfo() {
    if (!isCanCreateClass_) {
        return;
    }
    isCanCreateClass_ = false;
    if (!selectSchool_ && !selectImg_ && text::isBlank(selectClassName_.value_or(""))) {
        createFailed("您还没有修改，请修改后保存");
        return;
    }
    if (!UtilLoginMethod::userIsLogined()) {
        createFailed("您还未登录，请先登录");
        return;
    }
    const std::int64_t schoolId = selectSchool_ ? text::integerValue(selectSchool_->schoolId) : 0;
    const std::string className = NormalisedText::normalised(selectClassName_.value_or(""));
    const Data cover = selectImg_ ? ui::UIImageJPEGRepresentation(selectImg_, kEditCoverJpegQuality) : Data();
    // Kept until the reply: a save the server took must reach the details screen even when the
    // user has gone back meanwhile.
    requests().keepingScreen().send(
        NetworkServiceClass::requestUpdateClassWithSchool_className_coverPic_classId_success_failure,
        schoolId, className, cover, modelOfClass_ ? modelOfClass_->classId() : 0,
        whenReceived([this, className](const Value& data) {
            saved(data, className);
        }).onFailure([this] {
              isCanCreateClass_ = true;
          }).orTip(localizedString("服务器未知错误，修改班级失败")));
}

void ClassOfEditController::saved(const Value& data, const std::string& className) {
    if (successModifyTheClassInfo_) {
        successModifyTheClassInfo_(savedCoverUrl(data), className,
                                   selectSchool_ ? selectSchool_->schoolName : std::string());
    }
    showSuccessTipsToWindow("保存成功");
    backAction();
}

}  // namespace parlivo
