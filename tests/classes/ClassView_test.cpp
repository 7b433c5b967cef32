/*
 * Checks the list view of the class home and the cards in it. ClassView switches between a panel
 * that invites the user by role and a table of classes, depending on the list given to
 * reloadClassData, and reports joining and row taps through callbacks. The fixture places it in a
 * ClassController inside a navigation stack, because the create button pushes a screen there. The
 * last test builds a cell directly, without a table, to check its frames and texts.
 */
#include "classes/views/ClassView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/ClassController.h"
#include "classes/ClassOfCreateController.h"
#include "classes/views/CellOfClass.h"
#include "fixtures/replies/ClassReplies.h"
#include "platform/ui/Screen.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

class ClassViewTest : public ScreenTest {
  protected:
    // The class home with a list view as its content, as wide as the screen.
    std::shared_ptr<ClassView> showListView() {
        home_ = std::make_shared<ClassController>();
        // Keeps the content from extending under the navigation bar, so the list view at the
        // origin starts below it.
        home_->setEdgesForExtendedLayout(ui::RectEdgeNone);
        showInNavigation(home_);
        auto view = ClassView::initWithFrame({0, 0, 320, 455});
        view->setCtrOfClass(home_);
        // Joining is reported to the owner, so the tests count the calls. Creating instead pushes
        // a screen through the controller set above.
        view->setJoinToClass([this] { ++joins_; });
        home_->view()->addSubview(view);
        testing::waitForIdle();
        return view;
    }
    static std::shared_ptr<ModelClass> makeClass(const Value& object) {
        return ModelClass::fromDictionary(object);
    }

    std::shared_ptr<ClassController> home_;
    int joins_ = 0;
};

TEST_F(ClassViewTest, TheEmptyPanelInvitesByRoleAndItsButtonLeadsOn) {
    struct Case {
        std::int32_t role;
        std::string hint, button;
        bool creates;
    };
    // Role 3 is invited to create a class, the other tested roles to join one.
    const Case cases[] = {
        {3, "你还未创建班级", "创建班级", true},
        {4, "你还未加入班级", "加入班级", false},
        {5, "你还未加入班级", "加入班级", false},
        {6, "你还未加入班级", "加入班级", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("role " + std::to_string(c.role));
        ClassReplies::signIn(1001, c.role);
        // The cases share one fixture, so the count has to start again for each role.
        joins_ = 0;
        const auto view = showListView();
        view->reloadClassData({});
        EXPECT_THAT(driver.snapshot(), ShowsText(c.hint));
        driver.tap(c.button);
        waitForIdle();
        // Both ways out are checked for each role: creating opens its screen without a join call,
        // and joining makes one call without opening that screen.
        EXPECT_EQ(topScreen<ClassOfCreateController>(home_->navigationController()) != nullptr, c.creates);
        EXPECT_EQ(joins_, c.creates ? 0 : 1);
    }
}

TEST_F(ClassViewTest, ThePanelAndTheListTakeTurnsOnceAListCame) {
    ClassReplies::signIn(1001, ClassReplies::kStudentRole);
    const auto view = showListView();
    EXPECT_FALSE(view->bgView()->isHidden());  // before the first list: both, the list on top
    EXPECT_FALSE(view->tableV()->isHidden());

    view->reloadClassData({makeClass(ClassReplies::classObject(1, "一班"))});
    EXPECT_TRUE(view->bgView()->isHidden());
    EXPECT_FALSE(view->tableV()->isHidden());
    EXPECT_TRUE(driver.exists("一班"));
    // A row is the gap of 20 above the card plus the card's height of 80.
    EXPECT_EQ(view->tableV()->rectForRowAtIndexPath({0, 0}).size.height, 100);

    // An empty list after a filled one has to bring the panel back and hide the table, since the
    // user may have left the last class.
    view->reloadClassData({});
    EXPECT_FALSE(view->bgView()->isHidden());
    EXPECT_TRUE(view->tableV()->isHidden());
    EXPECT_TRUE(driver.exists("你还未加入班级"));
}

TEST_F(ClassViewTest, ATapOnARowReportsItsPosition) {
    ClassReplies::signIn(1001, ClassReplies::kTeacherRole);
    const auto view = showListView();
    std::vector<int> tapped;
    view->setSelectClassInIndexPath([&](const ui::IndexPath& indexPath) { tapped.push_back(indexPath.row); });
    view->reloadClassData(
        {makeClass(ClassReplies::classObject(1, "一班")), makeClass(ClassReplies::classObject(2, "二班"))});
    // The lower row is tapped first, so the expected 1 and then 0 are row positions and can't be
    // mistaken for a count of taps.
    driver.tap(driver.find("二班")->superview()->superview());  // the row of the card
    driver.tap(driver.find("一班")->superview()->superview());
    EXPECT_EQ(tapped, (std::vector<int>{1, 0}));
}

// On the 320 × 568 phone the card is 300 × 80 at (10, 20), the cover 80 × 60 at (10, 10), the
// text column starts at 98, and the class number sits at 240.
TEST_F(ClassViewTest, AClassCardIsLaidOutOnThePhoneAndShowsTrimmedTexts) {
    Value object = ClassReplies::classObject(1, "  三年级(2)班\n");
    // A teacher name with the text "null" is still a string, so the class is built, and the card
    // shows an empty line for it.
    object["teacherName"] = "null";
    object["schoolName"] = nullptr;
    // An empty cover is accepted as a value, unlike a missing one, and the card falls back to the
    // default image.
    object["coverUrl"] = "";
    const auto built = makeClass(object);
    ASSERT_FALSE(built);  // a null school is no class at all
    // With a real school name the same object is accepted. The spaces around it check the
    // trimming.
    object["schoolName"] = " 实验小学 ";
    const auto cell = CellOfClass::initWithStyle_reuseIdentifier_class(ui::TableViewCellStyle::Default,
                                                                       "CellOfClass", makeClass(object));
    const auto card = cell->imgV_class()->superview();
    EXPECT_EQ(card->frame(), (ui::Rect{10, 20, 300, 80}));
    EXPECT_EQ(cell->imgV_class()->frame(), (ui::Rect{10, 10, 80, 60}));
    EXPECT_EQ(cell->imgV_class()->image()->name(), "default_fengmian.png");
    struct Line {
        std::shared_ptr<ui::Label> label;
        ui::Rect frame;
        std::string text;
    };
    // The name is 132 wide and ends at 98 + 132 = 230, which leaves 10 before the class number at
    // 240. The two lines below have no neighbour and run on to 98 + 197 = 295, inside the card's
    // width of 300.
    const Line lines[] = {
        {cell->lal_className(), {98, 10, 132, 20}, "三年级(2)班"},
        {cell->lal_teacherName(), {98, 30, 197, 20}, ""},
        {cell->lal_school(), {98, 50, 197, 20}, "实验小学"},
        {cell->lal_classCode(), {240, 10, 50, 20}, "C1"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(line.label->frame(), line.frame);
        EXPECT_EQ(line.label->text(), line.text);
    }
}

}  // namespace
}  // namespace parlivo::testing
