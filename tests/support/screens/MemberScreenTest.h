#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classes/ClassOfMemberController.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/MemberReplies.h"
#include "platform/ui/TableView.h"
#include "tests/support/screens/ScreenTest.h"
#include "tests/support/servers/HeldPages.h"

namespace parlivo::testing {

// The member screens of class 4 "一班", opened as the class tab bar opens them: the members
// screen at the root of its own stack, the add and edit screens pushed from its menu. A
// teacher is signed in unless a test signs in someone else.
class MemberScreenTest : public ScreenTest {
  protected:
    static constexpr int kMemberClassId = 4;

    void SetUp() override;
    // Back to a phone, for the tests that run on a tablet.

    // Serves a class of `total` members.
    void serveMembers(int total);
    // Shows the members screen at the root of a new stack and waits for its first page.
    std::shared_ptr<ClassOfMemberController> openMembers();
    // Opens a row of the teacher's "+" menu of the members screen.
    void chooseFromAddMenu(const std::string& row);
    // Types the text in the add screen's search field and searches; waits for the reply unless
    // told not to (a page held at a gate counts as busy).
    void searchUsers(const std::string& text, bool waiting = true);
    // The screen on top of the members screen's stack.
    std::shared_ptr<ui::ViewController> top() const;

    // Taps the row of the list that shows the text.
    void tapRowShowing(const std::string& text);
    // The rows of the list that are selected, in row order.
    static std::vector<int> selectedRows(const ui::TableView& table);

    std::vector<ReceivedRequest> sentTo(const std::string& path) const;
    std::vector<ReceivedRequest> sentSince(const std::string& path, std::size_t before) const;

    std::shared_ptr<BaseNavigationController> navigation_;
    std::shared_ptr<ClassOfMemberController> members_;
};

}  // namespace parlivo::testing
