/*
 * Reads back what a profile editor left behind: the update calls in the client's call log and the
 * toast text among a view's direct subviews.
 */
#include "tests/support/messaging/ProfileEditorTest.h"

#include "platform/im/ImUserService.h"
#include "platform/widgets/Toast.h"

namespace parlivo::testing {

std::vector<std::string> ProfileEditorTest::sent() const {
    std::vector<std::string> calls;
    for (const auto& call : device->userService()->callLog().calls()) {
        // rfind from position 0 can match at the start alone, so this is a prefix test.
        if (call.rfind("ImUserService.updateMyUserInfo", 0) == 0) {
            calls.push_back(call);
        }
    }
    return calls;
}

std::string ProfileEditorTest::toastOn(const std::shared_ptr<ui::View>& view) {
    for (const auto& subview : view->subviews()) {
        if (const auto toast = std::dynamic_pointer_cast<Toast>(subview)) {
            return toast->text();
        }
    }
    return "";
}

}  // namespace parlivo::testing
