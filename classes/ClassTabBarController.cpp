/*
 * Keeps one tab bar for the open class and decides, whenever a class is set, whether its four tabs
 * are rebuilt. The flag isInit_ carries that decision: loading the view or leaving the screen
 * raises it, and setModelOfClass stores the class, builds if the flag is up, then lowers it.
 * Building puts a root screen for each tab into its own navigation stack through TabStacks. The
 * index helpers look tabs up with tabAt, which yields null for every index until the first build,
 * so they check its result before use.
 */
#include "classes/ClassTabBarController.h"

#include <utility>

#include "classes/ClassOfDetailController.h"
#include "classes/ClassOfLearningRecordController.h"
#include "classes/ClassOfMemberController.h"
#include "classes/ClassOfNoticeController.h"
#include "classes/StudyRecordsOfTeacherController.h"
#include "foundation/AppServices.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ConfigParamsMean.h"
#include "foundation/TabStacks.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"

namespace parlivo {

std::shared_ptr<ClassTabBarController> ClassTabBarController::sharedClassTabBar() {
    return SingleInstance<ClassTabBarController>::get([] {
        auto tabBar = std::make_shared<ClassTabBarController>();
        tabBar->view();  // loading it marks the tabs for building on the first class
        return tabBar;
    });
}

void ClassTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    isInit_ = true;
}

void ClassTabBarController::viewWillDisappear(bool animated) {
    TabBarController::viewWillDisappear(animated);
    isInit_ = true;
}

// The call goes through sharedClassTabBar, so asking before a class was opened makes the bar and
// answers 0.
std::int64_t ClassTabBarController::openClassId() {
    const auto& open = sharedClassTabBar()->modelOfClass();
    return open ? open->classId() : 0;
}

// The class is stored before the build because initWithClassTab takes the screen titles from it.
// After loading, the flag is true, so class A builds the tabs; class B, set while the bar still
// shows, only replaces the pointer; once the bar has disappeared, the next class builds new tabs.
void ClassTabBarController::setModelOfClass(std::shared_ptr<ModelClass> modelOfClass) {
    modelOfClass_ = std::move(modelOfClass);
    if (isInit_) {
        initWithClassTab();
    }
    isInit_ = false;
}

void ClassTabBarController::initWithClassTab() {
    tabBar()->setBarTintColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    const std::string title = modelOfClass_ ? modelOfClass_->name() : std::string();
    // Every root screen is titled with the class name as it is at build time. One image name
    // yields both states of the tab icon: "详情" becomes "详情_未选" and "详情_选中".
    const auto makeTab = [this, &title](const std::string& tabTitle, const std::string& imageName,
                                        std::shared_ptr<ui::ViewController> rootScreen) {
        rootScreen->setHidesBottomBarWhenPushed(false);
        return addSub_childVTitle_image_selectImg_childVCtr(tabTitle, title, imageName + "_未选",
                                                            imageName + "_选中", rootScreen);
    };
    navDetail_ = makeTab("详情", "详情", std::make_shared<ClassOfDetailController>());
    navMember_ = makeTab("学员", "学员", std::make_shared<ClassOfMemberController>());
    navNotice_ = makeTab("通知", "通知", std::make_shared<ClassOfNoticeController>());
    std::shared_ptr<ui::ViewController> records;
    // The screen for anyone but a teacher is narrowed to the login user's id and the five record
    // kinds listed; the teacher's screen is given no such filter here.
    if (ConfigParamsMean::loginUserIsTeacher()) {
        records = std::make_shared<StudyRecordsOfTeacherController>();
    } else {
        auto ownRecords = std::make_shared<ClassOfLearningRecordController>();
        ownRecords->setSearchUserId(ConfigGlobal::loginUserId());
        ownRecords->setArray_kindsType({LearningRecordTypeAudio, LearningRecordTypeVideo,
                                        LearningRecordTypeVoiceEvaluation, LearningRecordTypeTranslation,
                                        LearningRecordTypeWord});
        records = std::move(ownRecords);
    }
    navLearning_ = makeTab("学习记录", "学习记录", std::move(records));
    // tabAt repeats this order as indices 0 to 3, so a tab moved here must move there too.
    setViewControllers({navDetail_, navMember_, navNotice_, navLearning_});
    setSelectedIndex(0);
    AppServices::uploadLearningRecordWithisToday_withBack(true, [](bool) {});
}

std::shared_ptr<BaseNavigationController> ClassTabBarController::addSub_childVTitle_image_selectImg_childVCtr(
    const std::string& tabTitle, const std::string& screenTitle, const std::string& imageName,
    const std::string& selectedImageName, const std::shared_ptr<ui::ViewController>& rootScreen) {
    return TabStacks::makeTab(tabTitle, screenTitle, imageName, selectedImageName, rootScreen);
}

void ClassTabBarController::tabbarClearHistory() {
    setSelectedIndex(0);
    for (int index = 0; index < 4; ++index) {
        const auto navigation = tabAt(index);
        // The visible screen differs from the top one when something is presented over the stack.
        // Screens that were merely pushed leave the two equal and stay where they are.
        if (navigation && navigation->topViewController() != navigation->visibleViewController()) {
            dismissViewOtherNavi(navigation);
        }
    }
}

void ClassTabBarController::dismissViewOtherNavi(
    const std::shared_ptr<ui::NavigationController>& navigationController) {
    TabStacks::dismissPresentedStacks(navigationController);
}

void ClassTabBarController::setBackgroundImage() {
    TabStacks::setBackgroundImage(*this);
}

void ClassTabBarController::tabBarTitlePositionReset(ui::TabBarItem& item) {
    item.setTitlePositionAdjustment({0, -2});
}

std::shared_ptr<ui::TabBarItem> ClassTabBarController::itemBarByIndex(int index) {
    // Indices outside 1 to 3 fold to 0 before the lookup: 2 stays 2, while 4 or -1 asks for tab 0.
    const auto navigation = tabAt(index >= 1 && index <= 3 ? index : 0);
    return navigation ? navigation->tabBarItem() : nullptr;
}

void ClassTabBarController::badgeValueOfIndex_badgeValue(std::int32_t index, std::int32_t value) {
    // Unlike in itemBarByIndex, a wrong index is dropped, so its badge can't land on tab 0.
    if (index < 0 || index > 3) {
        return;
    }
    if (const auto navigation = tabAt(index)) {
        navigation->tabBarItem()->setBadgeValue(text::format("%d", value));
    }
}

std::shared_ptr<BaseNavigationController> ClassTabBarController::tabAt(int index) const {
    switch (index) {
        case 0:
            return navDetail_;
        case 1:
            return navMember_;
        case 2:
            return navNotice_;
        case 3:
            return navLearning_;
        default:
            return nullptr;
    }
}

}  // namespace parlivo
