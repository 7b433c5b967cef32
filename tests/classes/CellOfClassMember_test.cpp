/*
 * Checks two rows of the class member list: the plain one, which offers chat and add-friend
 * buttons, and the pickable one, whose picture shows whether it is selected. Both are built
 * directly from a member made by member(), without a table around them. The plain row depends on
 * who is signed in, so the sign-in comes before it is built. showRow() is needed only where the
 * driver has to tap.
 */
#include "classes/views/CellOfClassMember.h"

#include <gtest/gtest.h>

#include "classes/views/CellEditOfClassMember.h"
#include "fixtures/replies/ClassReplies.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

// Serves as the signed-in user's id and, in one case, as the member's id too, which makes the row
// his own.
constexpr std::int32_t kTeacherId = 1001;

// The chat id follows from the user id, so member(8) has "im8", the value the handler test expects
// to hear.
std::shared_ptr<ModelClassMember> member(std::int32_t userId, const std::string& headUrl = "") {
    return ModelClassMember::fromDictionary({{"userId", userId},
                                             {"classId", 4},
                                             {"imId", "im" + std::to_string(userId)},
                                             {"joinTime", "2026"},
                                             {"loginName", "u"},
                                             {"name", "张三"},
                                             {"studentNo", "S8"},
                                             {"headUrl", headUrl}});
}

class CellOfClassMemberTest : public ScreenTest {
  protected:
    // The row on screen, as the member list shows it.
    template <class Cell>
    void showRow(const std::shared_ptr<Cell>& cell) {
        auto host = std::make_shared<ui::ViewController>();
        show(host);
        // No table lays the cell out here, so it needs a frame of its own before it can be tapped.
        cell->setFrame({0, 0, 320, 80});
        host->view()->addSubview(cell);
        driver.settle();
    }
};

TEST_F(CellOfClassMemberTest, OnlyATeacherSeesTheButtonsAndNeverOnHisOwnRow) {
    struct Case {
        std::int32_t role;
        std::int32_t memberId;
        bool buttons;
    };
    // Only role 3 gets the buttons, and loses them when the member's id equals his own.
    const Case cases[] = {{3, 8, true}, {3, kTeacherId, false}, {4, 8, false}, {5, 8, false}, {6, 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("role " + std::to_string(c.role) + ", member " + std::to_string(c.memberId));
        // The row settles its buttons while it is being built, so a sign-in after that would come
        // too late for this check.
        ClassReplies::signIn(kTeacherId, c.role);
        const auto cell = CellOfClassMember::initWithStyle_reuseIdentifier_classMember(
            ui::TableViewCellStyle::Default, "CellOfClassMember", member(c.memberId));
        // Without the right to use them the buttons are not merely hidden: the accessors return
        // null, and callers must allow for that.
        EXPECT_EQ(cell->btn_chat() != nullptr, c.buttons);
        EXPECT_EQ(cell->btn_addFriend() != nullptr, c.buttons);
        EXPECT_EQ(cell->imgV_header()->image()->name(), "default_user_img.png");
    }
}

TEST_F(CellOfClassMemberTest, TheButtonsHandTheMemberToTheirHandlers) {
    ClassReplies::signIn(kTeacherId, ClassReplies::kTeacherRole);
    const auto shown = member(8);
    const auto cell = CellOfClassMember::initWithStyle_reuseIdentifier_classMember(
        ui::TableViewCellStyle::Default, "CellOfClassMember", shown);
    showRow(cell);
    driver.tap("跟TA聊天");  // no handler yet: nothing
    std::vector<std::string> heard;
    cell->setSuccessHandlerOfChat([&](const auto& m) { heard.push_back("chat " + m->imId()); });
    // The handlers are set on a row already on screen and work at once. The entries follow the
    // order of the taps, not the order in which the handlers were set.
    cell->setSuccessHandlerOfAddFriend([&](const auto& m) { heard.push_back("friend " + m->imId()); });
    driver.tap("加为好友");
    driver.tap("跟TA聊天");
    EXPECT_EQ(heard, (std::vector<std::string>{"friend im8", "chat im8"}));
}

TEST_F(CellOfClassMemberTest, ThePickableRowsCheckFollowsItsSelection) {
    const auto cell = CellEditOfClassMember::initWithStyle_reuseIdentifier_classMember(
        ui::TableViewCellStyle::Default, "CellEditOfClassMember", member(8));
    EXPECT_EQ(cell->imgSelectState()->image()->name(), "classmember_nochecked.png");
    cell->setSelected(true);
    EXPECT_EQ(cell->imgSelectState()->image()->name(), "classmember_checked.png");
    // Deselecting is checked too, since a reused row would otherwise keep the check of an earlier
    // member.
    cell->setSelected(false);
    EXPECT_EQ(cell->imgSelectState()->image()->name(), "classmember_nochecked.png");
    // On the phone the name sits 20 after the avatar's right edge (100 in the card).
    EXPECT_EQ(cell->lal_name()->frame(), (ui::Rect{120, 10, 180, 25}));
}

}  // namespace
}  // namespace parlivo::testing
