/*
 * Shows one class's details and carries out sharing, editing, leaving and dissolving it.
 * modelOfClass_ is the state the steps share: it starts as a copy of the tab bar's open class, is
 * replaced by the server's answer, and is changed in place after an edit, with view_detailInfo_
 * handed the class again each time. The view reports taps back through ViewOfClassInfoDelegate.
 * Leaving and dissolving take the same path: a question, a request, then a tip and the way back.
 * modelOfClass_ can be null, so its readers fall back to id 0 or empty text.
 */
#include "classes/ClassOfDetailController.h"

#include <utility>
#include <vector>

#include "api/NetworkServiceClass.h"
#include "classes/ClassOfEditController.h"
#include "classes/ClassTabBarController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/text/NormalisedText.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/widgets/BlockAlert.h"

namespace parlivo {

namespace {

constexpr double kClassDetailStatusBarHeight = 20;
// Buttons count from 0 with the cancel title, so the single "确定" after it is 1.
constexpr int kClassDetailConfirmButton = 1;

}  // namespace

void ClassOfDetailController::viewDidLoad() {
    ClassTabRootController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setRightStanderImgButton_selectImg_withSel(ui::bundleImageName("classdetails_share.png"),
                                               ui::bundleImageName("classdetails_share.png"),
                                               [this] { shareAction(); });
    // A copy: edits shown here are this screen's until the class is opened again.
    if (const auto& opened = ClassTabBarController::sharedClassTabBar()->modelOfClass()) {
        modelOfClass_ = std::make_shared<ModelClass>(*opened);
    }
    // The view has to exist before the request goes out, because the reply handler uses
    // view_detailInfo_ without a null check. It shows the copied class until the reply comes.
    setUpDetailInfoView();
    sendRequestClassData();
}

// The height is what the bars leave over: on a screen 667 high with a 44 navigation bar and a 49
// tab bar, 667 - 44 - 20 - 49 = 554. A missing navigation or tab bar counts as 0. The frame starts
// at y 0 because edges are not extended under the bars.
void ClassOfDetailController::setUpDetailInfoView() {
    const auto screen = ui::Screen::mainScreen().bounds().size;
    const auto navigation = navigationController();
    const double barHeight = navigation ? navigation->navigationBar()->frame().size.height : 0;
    const auto tabs = tabBarController();
    const double tabBarHeight = tabs ? tabs->tabBar()->frame().size.height : 0;
    view_detailInfo_ = ViewOfClassInfo::initWithFrame(
        {0, 0, screen.width, screen.height - barHeight - kClassDetailStatusBarHeight - tabBarHeight});
    view_detailInfo_->setDelegate(std::dynamic_pointer_cast<ViewOfClassInfoDelegate>(shared_from_this()));
    view_detailInfo_->setDetailOfClass(modelOfClass_);
    view()->addSubview(view_detailInfo_);
}

// The request takes an id or a class number; here the id is given and the number left empty.
// Without an opened class the id sent is 0.
void ClassOfDetailController::sendRequestClassData() {
    // A message or no answer leaves the shown class as it is, silently.
    requests().send(NetworkServiceClass::requestClassDetailWithClassId_classNo_success_failure,
                    modelOfClass_ ? modelOfClass_->classId() : 0, std::string(),
                    whenReceived([this](const std::shared_ptr<ModelClass>& detail) {
                        // A reply lacking a required field builds no class; showing none would
                        // blank the screen and leave or dissolve class 0.
                        if (!detail) {
                            return;
                        }
                        modelOfClass_ = detail;
                        view_detailInfo_->setDetailOfClass(modelOfClass_);
                    }).quietRefusal());
}

void ClassOfDetailController::shareAction() {
    if (!sharePopView_) {
        const auto screen = ui::Screen::mainScreen().bounds().size;
        const double height = SharePopView::heigthOfShareAction();
        sharePopView_ = SharePopView::create({0, screen.height - height, screen.width, height});
        // The format takes C strings, hence c_str(). A teacher "王" with class number "1024" gives
        // "王老师邀请您加入班级，班号为1024"; without a class both places are empty.
        sharePopView_->setShareContent(text::format("%s老师邀请您加入班级，班号为%s",
                                                    modelOfClass_ ? modelOfClass_->teacherName().c_str() : "",
                                                    modelOfClass_ ? modelOfClass_->classNo().c_str() : ""));
    }
    sharePopView_->showPopView();
}

// The id is read when the button is tapped, not when the question appears, so a server reply that
// arrives while the alert is open is taken into account. Another button index does nothing.
void ClassOfDetailController::confirmLeaving(const std::string& question,
                                             std::function<void(std::int64_t classId)> leave) {
    BlockAlert::showWithTitle(
        "", question, std::string("取消"), {"确定"},
        weakCallback(weak_from_this(), [this, leave = std::move(leave)](ui::AlertView&, int buttonIndex) {
            if (buttonIndex == kClassDetailConfirmButton) {
                leave(modelOfClass_ ? modelOfClass_->classId() : 0);
            }
        }));
}

// Leaving is the member removal request with the user's own id as its one entry; the member
// editing screen uses the same request for others.
void ClassOfDetailController::exitFromTheClass() {
    confirmLeaving("确定要退出该班级？", [this](std::int64_t classId) {
        requests().send(
            NetworkServiceClass::requestClassOfRemoveMemberWithClassId_removeUserIds_success_failure, classId,
            std::vector<std::int64_t>{ConfigGlobal::loginUserId()},
            whenAccepted([this] {
                leftClass("退出班级成功");
            }).orTip(localizedString("服务器未知错误，退出班级失败")));
    });
}

// Unlike leaving, this request names no users: the class itself is removed.
void ClassOfDetailController::dissolutionOfTheClass() {
    confirmLeaving("确定要解散该班级？", [this](std::int64_t classId) {
        requests().send(NetworkServiceClass::requestClassOfRemoveWithClassId_success_failure, classId,
                        whenAccepted([this] {
                            leftClass("解散班级成功");
                        }).orTip(localizedString("服务器未知错误，解散班级失败")));
    });
}

// The tip goes to the window rather than to this screen's view, since the screen closes right
// after it.
void ClassOfDetailController::leftClass(const std::string& tip) {
    showSuccessTipsToWindow(tip);
    backAction();
}

void ClassOfDetailController::editTheClass() {
    auto editor = std::make_shared<ClassOfEditController>();
    // The editor gets the same object, not a copy. It reads the class to fill its form and reports
    // changes through the callback, where classModified writes them.
    editor->setModelOfClass(modelOfClass_);
    editor->setSuccessModifyTheClassInfo(
        weakCallback(weak_from_this(),
                     [this](const std::optional<std::string>& coverUrl, const std::string& name,
                            const std::string& schoolName) { classModified(coverUrl, name, schoolName); }));
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(editor, true);
    }
}

void ClassOfDetailController::classModified(const std::optional<std::string>& coverUrl,
                                            const std::string& name, const std::string& schoolName) {
    if (!modelOfClass_) {
        return;
    }
    // No cover in the reply clears the cover; a blank name or school keeps the old one.
    modelOfClass_->setCoverUrl(coverUrl.value_or(""));
    // The editor passes "" as school when none was picked, so an edit of the name alone must not
    // wipe the school. For example, name "三班" with school "" changes the name and keeps the
    // school.
    if (!NormalisedText::normalised(name).empty()) {
        modelOfClass_->setName(name);
    }
    if (!NormalisedText::normalised(schoolName).empty()) {
        modelOfClass_->setSchoolName(schoolName);
    }
    // The object was changed in place, so the view is handed it again to show the new values.
    view_detailInfo_->setDetailOfClass(modelOfClass_);
}

}  // namespace parlivo
