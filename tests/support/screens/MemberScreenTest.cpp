/*
 * Signs in a teacher, gives the shared class tab bar its class, and drives the member screens
 * through one navigation stack. Opening the members screen fills the fields that the menu, search
 * and top-screen helpers read, so it comes before them. The request helpers only read what the
 * fixture server has received.
 */
#include "tests/support/screens/MemberScreenTest.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "classes/ClassOfAddMemberController.h"
#include "classes/ClassTabBarController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace parlivo::testing {

void MemberScreenTest::SetUp() {
    ScreenTest::SetUp();
    ClassReplies::signIn(1001, ClassReplies::kTeacherRole);
    ClassTabBarController::sharedClassTabBar()->setModelOfClass(
        ModelClass::fromDictionary(ClassReplies::classObject(kMemberClassId, "一班")));
}

void MemberScreenTest::serveMembers(int total) {
    server.on("POST", apiPath(endpoint::kClassMembers), MemberReplies::classOfMembers(total));
}

std::shared_ptr<ClassOfMemberController> MemberScreenTest::openMembers() {
    members_ = std::make_shared<ClassOfMemberController>();
    members_->setTitle("一班");
    navigation_ = showInNavigation(members_);
    waitForIdle();
    return members_;
}

void MemberScreenTest::chooseFromAddMenu(const std::string& row) {
    // The first right item stands rightmost: the teacher's "+".
    driver.tap(members_->navigationItem()->rightBarButtonItems().front()->customView());
    driver.tap(row);
    waitForIdle();
}

// The add screen must already be on top of the stack. The assertion ends only this helper, so the
// calling test goes on after a failure.
void MemberScreenTest::searchUsers(const std::string& text, bool waiting) {
    const auto adding = topScreen<ClassOfAddMemberController>(navigation_);
    ASSERT_NE(adding, nullptr);
    driver.tap(adding->view_addMember()->txtF_search());
    // Text left from an earlier search would otherwise be joined to the new one.
    driver.clearText();
    driver.type(text);
    driver.tapId("selectmember_go");
    if (waiting) {
        waitForIdle();
    }
}

std::shared_ptr<ui::ViewController> MemberScreenTest::top() const {
    return navigation_->topViewController();
}

void MemberScreenTest::tapRowShowing(const std::string& text) {
    // The tap goes to the parent of the view that shows the text, not to that view itself.
    driver.tap(driver.find(text)->superview());
}

std::vector<int> MemberScreenTest::selectedRows(const ui::TableView& table) {
    std::vector<int> rows;
    for (const auto& indexPath : table.indexPathsForSelectedRows()) {
        rows.push_back(indexPath.row);
    }
    // Sorted so that the result does not depend on the order in which the table reports its
    // selection.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<ReceivedRequest> MemberScreenTest::sentTo(const std::string& path) const {
    return server.requestsTo(apiPath(path));
}

// Take the count of requests before an action and pass it here to get only the later ones. With 5
// requests and a count of 2, the last 3 are returned; a count of 7 is cut to 5 and gives an empty
// list.
std::vector<ReceivedRequest> MemberScreenTest::sentSince(const std::string& path, std::size_t before) const {
    const auto all = sentTo(path);
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
}

}  // namespace parlivo::testing
