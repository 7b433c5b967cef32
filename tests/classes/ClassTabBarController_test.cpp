/*
 * Exercises the shared class tab bar as one object that outlives its presentations. An opening
 * hands it a class and presents it over a host screen, which builds four tabs and uploads unsent
 * study time, and the back button on a tab's first screen closes it again. While it is shown, a
 * newly set class replaces the stored one and leaves the tabs alone. The fixture therefore
 * prepares the database and the upload reply before a test opens the bar.
 */
#include "classes/ClassTabBarController.h"

#include <gtest/gtest.h>

#include "classes/ClassOfDetailController.h"
#include "classes/ClassOfLearningRecordController.h"
#include "classes/ClassOfMemberController.h"
#include "classes/ClassOfNoticeController.h"
#include "classes/StudyRecordsOfTeacherController.h"
#include "fixtures/replies/ClassReplies.h"
#include "foundation/store/DBInit.h"
#include "foundation/text/UtilMethod.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Clock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "records/ModelLearningRecord.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

// studyToday writes its row under this id and the tests sign in with it, so the stored study time
// belongs to the signed-in user.
constexpr std::int32_t kTabBarUserId = 1001;
constexpr const char* kUpload = endpoint::kUploadLearningRecords;

class ClassTabBarControllerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The study rows are stored in the database, so it has to be set up before a test inserts
        // one or opens the bar.
        DBInit::dbInit();
        server.on("POST", apiPath(kUpload), Reply::envelope(true, nullptr));
        host_ = showInNavigation(std::make_shared<BaseViewController>());
    }

    static std::shared_ptr<ModelClass> makeClass(int classId, const std::string& name) {
        return ModelClass::fromDictionary(ClassReplies::classObject(classId, name));
    }
    // Today's unsent study time, which each opening sends.
    static void studyToday(double seconds) {
        ModelLearningRecord row;
        row.setUserId(kTabBarUserId);
        // The upload test builds the date that it looks for with the same call, so both sides
        // agree on the day's format.
        row.setLearningDate(UtilMethod::getTimeStrWithFormatter_withDate("", Clock::currentTime()));
        row.setType(0);
        row.setInterval(seconds);
        // Marks the row as not yet sent, which makes it one for the next opening to upload.
        row.setUploaded(false);
        row.insert();
    }
    // As the class list opens a class: the shared bar gets it, then is presented.
    std::shared_ptr<ClassTabBarController> open(const std::shared_ptr<ModelClass>& modelClass) {
        const auto tabBar = ClassTabBarController::sharedClassTabBar();
        // The order matters: a class set after the bar is presented would change the stored class
        // but build no tabs for it.
        tabBar->setModelOfClass(modelClass);
        host_->presentViewController_animated_completion(tabBar, true);
        waitForIdle();
        return tabBar;
    }
    // The back button of the tab's root, once the user has gone to that tab.
    void tapBackOn(const std::shared_ptr<BaseNavigationController>& tab) {
        // The root of an unselected tab is not on screen, so its button can be tapped only after
        // the switch.
        ClassTabBarController::sharedClassTabBar()->setSelectedViewController(tab.get());
        driver.settleMidFlight();
        // The front controller is the tab's root, whatever was pushed above it.
        const auto root = tab->viewControllers().front();
        driver.tap(root->navigationItem()->leftBarButtonItem()->customView());
        waitForIdle();
    }
    std::vector<std::shared_ptr<ui::ViewController>> roots(const ClassTabBarController& tabBar) const {
        std::vector<std::shared_ptr<ui::ViewController>> screens;
        // This order matches the tab titles, so an index into the result is also the index of the
        // tab.
        for (const auto& tab :
             {tabBar.navDetail(), tabBar.navMember(), tabBar.navNotice(), tabBar.navLearning()}) {
            screens.push_back(tab->viewControllers().front());
        }
        return screens;
    }

    std::shared_ptr<BaseNavigationController> host_;
};

TEST_F(ClassTabBarControllerTest, EachOpeningAfterAClosingBuildsFourNewTabsForTheClass) {
    ClassReplies::signIn(kTabBarUserId, ClassReplies::kStudentRole);
    const auto tabBar = open(makeClass(1, "一年级(1)班"));
    // The list keeps the first screens alive. Without it a new screen could be created at a freed
    // address, and comparing pointers would not prove that it is new.
    const auto firstRoots = roots(*tabBar);
    // Leaves from the second tab, so the selected index of 0 after the next opening shows that the
    // selection starts over.
    tapBackOn(tabBar->navMember());
    EXPECT_EQ(host_->presentedViewController(), nullptr);

    // The returned pointer is not needed, because the shared bar is the same object as in the
    // first opening.
    open(makeClass(2, "二年级(3)班"));
    EXPECT_EQ(tabBar->selectedIndex(), 0);
    EXPECT_EQ(tabBar->tabBar()->barTintColor(), UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    const auto newRoots = roots(*tabBar);
    const std::vector<std::string> tabTitles = {"详情", "学员", "通知", "学习记录"};
    for (std::size_t index = 0; index < newRoots.size(); ++index) {
        SCOPED_TRACE(tabTitles[index]);
        EXPECT_NE(newRoots[index], firstRoots[index]);
        EXPECT_EQ(newRoots[index]->title(), "二年级(3)班");
        const auto item = tabBar->viewControllers()[index]->tabBarItem();
        EXPECT_EQ(item->title(), tabTitles[index]);
        // The icon name follows from the title, for example 详情_未选 for the first tab.
        EXPECT_EQ(item->image()->name(), tabTitles[index] + "_未选");
        EXPECT_EQ(item->titleTextAttributesForState(ui::ControlStateNormal).foregroundColor,
                  UIColorHex::colorWithHex_alpha(0x919191, 1));
        EXPECT_EQ(item->titleTextAttributesForState(ui::ControlStateSelected).foregroundColor,
                  UIColorHex::colorWithHex_alpha(0x2987D2, 1));
    }
    // Three tabs have a fixed kind of screen. The fourth depends on the role, which a separate
    // test covers.
    EXPECT_NE(std::dynamic_pointer_cast<ClassOfDetailController>(newRoots[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ClassOfMemberController>(newRoots[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ClassOfNoticeController>(newRoots[2]), nullptr);
}

TEST_F(ClassTabBarControllerTest, AClassSetWhileShownReplacesOnlyTheStoredClass) {
    ClassReplies::signIn(kTabBarUserId, ClassReplies::kTeacherRole);
    const auto tabBar = open(makeClass(1, "一年级(1)班"));
    const auto shownRoots = roots(*tabBar);
    // The extra screen makes a rebuild visible: a new notice tab would hold one controller, while
    // the kept one holds two.
    tabBar->navNotice()->pushViewController_animated(std::make_shared<BaseViewController>(), false);
    waitForIdle();

    const auto other = makeClass(2, "二年级(3)班");
    tabBar->setModelOfClass(other);
    EXPECT_EQ(tabBar->modelOfClass(), other);
    EXPECT_EQ(roots(*tabBar), shownRoots);
    // The shown screens keep the title of the class they were built for, although the bar now
    // stores another one.
    EXPECT_EQ(shownRoots[0]->title(), "一年级(1)班");
    EXPECT_EQ(tabBar->navNotice()->viewControllers().size(), 2u);
}

TEST_F(ClassTabBarControllerTest, TheRecordsTabFollowsTheRole) {
    struct Case {
        std::int32_t role;
        bool teacherList;
    };
    // Of the roles 0 to 5, role 3 alone gets the teacher's list. The others see their own records.
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {5, false}};
    int classId = 0;
    for (const auto& testCase : cases) {
        SCOPED_TRACE("role " + std::to_string(testCase.role));
        ClassReplies::signIn(kTabBarUserId, testCase.role);
        const auto tabBar = open(makeClass(++classId, "一班"));
        if (testCase.teacherList) {
            EXPECT_NE(rootScreen<StudyRecordsOfTeacherController>(tabBar->navLearning()), nullptr);
        } else {
            const auto own = rootScreen<ClassOfLearningRecordController>(tabBar->navLearning());
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(own->searchUserId(), kTabBarUserId);
            // The comparison includes the order, so moving a kind within the list fails as well as
            // adding or dropping one.
            EXPECT_EQ(own->array_kindsType(),
                      (std::vector<LearningRecordType>{
                          LearningRecordTypeAudio, LearningRecordTypeVideo, LearningRecordTypeVoiceEvaluation,
                          LearningRecordTypeTranslation, LearningRecordTypeWord}));
        }
        // Closes the bar so that the next opening builds tabs for the next role. With the bar
        // still shown, the records tab would stay the one of the previous role.
        tapBackOn(tabBar->navLearning());
    }
}

TEST_F(ClassTabBarControllerTest, EveryOpeningUploadsTodaysStudyOnce) {
    ClassReplies::signIn(kTabBarUserId, ClassReplies::kStudentRole);
    studyToday(40);
    const auto tabBar = open(makeClass(1, "一班"));
    // Asserted, because the next check reads the first upload by its index.
    ASSERT_EQ(requestsTo(kUpload), 1u);
    const std::string today = UtilMethod::getTimeStrWithFormatter_withDate("", Clock::currentTime());
    // A request without a json field reads as an empty text, in which the date is not found, so
    // the check fails instead of crashing.
    EXPECT_NE(server.requestsTo(apiPath(kUpload))[0].formValue("json").value_or("").find(today),
              std::string::npos);

    tabBar->setModelOfClass(makeClass(2, "二班"));  // while shown: no new tabs, no upload
    waitForIdle();
    EXPECT_EQ(requestsTo(kUpload), 1u);

    tapBackOn(tabBar->navDetail());
    // A new unsent row gives the second opening something to upload.
    studyToday(15);
    open(makeClass(3, "三班"));
    // The count runs over the whole test: one upload for each of the two openings, and none for
    // the class set in between.
    EXPECT_EQ(requestsTo(kUpload), 2u);
}

}  // namespace
}  // namespace parlivo::testing
