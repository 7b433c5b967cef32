/*
 * Checks the view for adding class members: a search strip, a list of school users and a strip of
 * avatars for the picked ones. The fixture hosts the view in a bare screen, with an owner that
 * records the searches it is asked for. Tests play the rest of the owner's part by passing lists
 * made by users() to reloadUserData(), and tap rows to pick or drop someone. Avatars, selected
 * rows and pickedUserIds() have to go on agreeing when the list is replaced.
 */
#include "classes/views/ViewOfAddMember.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/replies/ClassReplies.h"
#include "foundation/BaseViewController.h"
#include "records/ModelMember.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::Not;

class AddMemberOwner : public ViewOfAddMemberDelegate {
  public:
    void searchUserData(const std::string& text) override { searches.push_back(text); }
    void pullRefreshData() override {}
    void loadMoreData() override {}
    std::vector<std::string> searches;
};

// School users "用户<id>" with the given ids.
std::vector<std::shared_ptr<ModelMember>> users(std::initializer_list<int> ids) {
    std::vector<std::shared_ptr<ModelMember>> list;
    for (const int id : ids) {
        Value user = {{"userId", id}, {"role", 4}, {"sex", 2}, {"phase", 2}, {"source", 5}};
        // These keys are present but empty, so a row has just the name and the id to show.
        for (const char* key :
             {"loginName", "nickName", "email", "mobilePhone", "schoolProvince", "provinceName", "schoolCity",
              "cityName", "schoolCounty", "countyName", "schoolName", "grade", "qq", "weixin", "vdxUserid",
              "headUrl", "euserId", "imId"}) {
            user[key] = "";
        }
        user["name"] = "用户" + std::to_string(id);
        list.push_back(ModelMember::fromDictionary(user));
    }
    return list;
}

class ViewOfAddMemberTest : public ScreenTest {
  protected:
    static constexpr double kSlot = 56;  // the avatar's size on the phone
    static constexpr double kTop = 40;   // the search strip

    void SetUp() override {
        ScreenTest::SetUp();
        ClassReplies::signIn(1001, ClassReplies::kTeacherRole);
        auto host = std::make_shared<BaseViewController>();
        host->setEdgesForExtendedLayout(ui::RectEdgeNone);
        showInNavigation(host);
        // With a height of 504 the list gets 464 below the search strip, and 404 once the avatar
        // strip of 60 is shown.
        view_ = ViewOfAddMember::initWithFrame({0, 0, 320, 504});
        view_->setDelegate(owner_);
        host->view()->addSubview(view_);
        driver.settle();
    }
    std::vector<double> avatarsX() const {
        std::vector<double> xs;
        for (const auto& avatar : view_->scorllerview()->subviews()) {
            xs.push_back(avatar->frame().origin.x);
        }
        return xs;
    }
    std::vector<int> selectedRows() const {
        std::vector<int> rows;
        for (const auto& indexPath : view_->tableV_User()->indexPathsForSelectedRows()) {
            rows.push_back(indexPath.row);
        }
        // Sorted, so that a test does not depend on the order in which the list reports its
        // selection.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // A tap on the row showing the name.
    void tapRow(const std::string& name) { driver.tap(driver.find(name)->superview()); }

    std::shared_ptr<AddMemberOwner> owner_ = std::make_shared<AddMemberOwner>();
    std::shared_ptr<ViewOfAddMember> view_;
};

TEST_F(ViewOfAddMemberTest, OnlyALaterEmptyReloadSaysNothingWasFound) {
    // The last reload below passes the same empty list with another outcome: before users have
    // been listed, an empty list is taken as the opening state and not as a failed search.
    view_->reloadUserData({});
    EXPECT_FALSE(view_->tableV_User()->isHidden());
    EXPECT_FALSE(driver.exists("未搜索到成员"));
    view_->reloadUserData(users({7}));
    EXPECT_TRUE(driver.exists("用户7"));
    EXPECT_TRUE(driver.exists("7"));  // the second line is the user's id
    view_->reloadUserData({});
    EXPECT_TRUE(view_->tableV_User()->isHidden());
    EXPECT_TRUE(driver.exists("未搜索到成员"));
}

TEST_F(ViewOfAddMemberTest, OnlyTheGoControlSearchesWithTheTrimmedText) {
    struct Case {
        std::string typed;
        std::optional<std::string> searched;  // none: the tip instead
    };
    // "null" goes out as empty text without the tip, unlike blanks, and "12a" shows that ordinary
    // text is sent unchanged.
    const Case cases[] = {{"   ", std::nullopt}, {" 张三 \n", "张三"}, {"null", ""}, {"12a", "12a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        owner_->searches.clear();
        driver.tap(view_->txtF_search());
        driver.clearText();
        driver.type(c.typed);
        // The text is complete here, yet the owner must hear nothing until the go control is
        // tapped.
        driver.pressReturn();
        EXPECT_TRUE(owner_->searches.empty());
        driver.tapId("selectmember_go");
        if (c.searched) {
            EXPECT_EQ(owner_->searches, std::vector<std::string>{*c.searched});
        } else {
            EXPECT_TRUE(owner_->searches.empty());
            EXPECT_THAT(driver.snapshot(), ShowsText("搜索条件不能为空"));
            // Moves the clock on, so that this tip is gone before the next case looks at the
            // screen.
            driver.advanceClock(2.1);
        }
    }
}

TEST_F(ViewOfAddMemberTest, PickedAvatarsTakeTheirSlotsAndCloseUpWhenOneIsDropped) {
    view_->reloadUserData(users({1, 2, 3}));
    tapRow("用户1");
    EXPECT_FALSE(view_->scorllerview()->isHidden());
    EXPECT_EQ(view_->tableV_User()->frame(), (ui::Rect{0, kTop + 60, 320, 504 - kTop - 60}));
    tapRow("用户2");
    tapRow("用户3");
    // Slot n, counted from 0, starts at (0.5 + 1.5 * n) * 56, which gives 28, 112 and 196. The
    // last avatar ends at 252, still inside the width of 320.
    EXPECT_EQ(avatarsX(), (std::vector<double>{0.5 * kSlot, 2 * kSlot, 3.5 * kSlot}));
    EXPECT_EQ(view_->scorllerview()->contentSize().width, 320);  // few avatars: the screen's width

    tapRow("用户2");
    // User 3 moves from 196 to 112, the place user 2 gave up.
    EXPECT_EQ(avatarsX(), (std::vector<double>{0.5 * kSlot, 2 * kSlot}));
    EXPECT_EQ(view_->pickedUserIds(), (std::vector<std::int32_t>{1, 3}));
    tapRow("用户1");
    tapRow("用户3");
    EXPECT_TRUE(view_->scorllerview()->isHidden());
    EXPECT_EQ(view_->tableV_User()->frame(), (ui::Rect{0, kTop, 320, 504 - kTop}));
}

// A reload clears the list's selection: the picks must come back with the rows that are still
// listed, or "确定" would add nobody while the strip still shows them.
TEST_F(ViewOfAddMemberTest, PicksSurviveALoadMoreAndGoWithUsersNoLongerListed) {
    view_->reloadUserData(users({1, 2, 3}));
    tapRow("用户3");
    tapRow("用户1");
    view_->reloadUserData(users({1, 2, 3, 4, 5}));  // the next page came
    // Rows go by position and picks by user id: users 1 and 3 sit in rows 0 and 2, while
    // pickedUserIds() keeps the order of picking, 3 before 1.
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(avatarsX().size(), 2u);
    EXPECT_EQ(view_->pickedUserIds(), (std::vector<std::int32_t>{3, 1}));

    view_->reloadUserData(users({1, 8}));  // a new search that lists only one of them
    // User 3 is gone from the picks, and user 1 moves up from the second slot to the first, at 28.
    EXPECT_EQ(selectedRows(), (std::vector<int>{0}));
    EXPECT_EQ(avatarsX(), (std::vector<double>{0.5 * kSlot}));

    view_->reloadUserData(users({9}));
    EXPECT_TRUE(selectedRows().empty());
    EXPECT_TRUE(view_->scorllerview()->isHidden());
}

}  // namespace
}  // namespace parlivo::testing
