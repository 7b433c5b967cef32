#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo::testing {

// The screen under a profile editor, where some editors leave their toasts.
class ProfileEditorRoot : public ui::ViewController {};

// The editors of the own messaging profile on the messaging screen fixture: an editor pushed
// over a plain root screen, the profile updates it sent, and the toasts it left.
class ProfileEditorTest : public MessagingScreenTest {
  protected:
    // The editor pushed, not animated, over a new root screen in a new navigation stack.
    template <class Editor>
    std::shared_ptr<Editor> push(std::shared_ptr<Editor> editor) {
        root = std::make_shared<ProfileEditorRoot>();
        navigation = showInNavigation(root);
        navigation->pushViewController_animated(editor, false);
        driver.settle();
        return editor;
    }
    // The calls of ImUserService.updateMyUserInfo the client made, as its call log writes them.
    std::vector<std::string> sent() const;
    // The text of the toast shown directly on the view; empty when there is none.
    static std::string toastOn(const std::shared_ptr<ui::View>& view);

    std::shared_ptr<ProfileEditorRoot> root = std::make_shared<ProfileEditorRoot>();
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace parlivo::testing
