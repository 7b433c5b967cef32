#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "voice/PopActionSelectView.h"
#include "voice/VoiceTitleControl.h"
#include "voice/data/ModelRole.h"

namespace parlivo {

// The choice of the role the user reads in "对话": a grid of the roles' pictures, the chosen one
// shown large with its name on the confirm button, and the mode pop-up in the title. Until
// confirmed the voice screen keeps its previous role.
class SelectRoleViewController : public BaseViewController {
  public:
    SelectRoleViewController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }

    void setRoles(std::vector<ModelRole> roles) { roles_ = std::move(roles); }
    const std::vector<ModelRole>& roles() const { return roles_; }
    void setSelectRoleCompleted(std::function<void(std::int64_t)> block) {
        selectRoleCompleted_ = std::move(block);
    }
    void setChangeAction(std::function<void(int)> block) { changeAction_ = std::move(block); }
    void setBackToBook(std::function<void()> block) { backToBook_ = std::move(block); }

    void viewDidLoad() override;

    void roleBtnSelected(const ui::Button& button);
    void selectCompleted();
    void backAction() override;
    // The title tapped: the mode pop-up.
    void changeAction();

    std::int64_t selectedRoleId() const { return selectedRoleId_; }
    const std::shared_ptr<ui::ImageView>& selectedRole() const { return selectedRole_; }
    const std::shared_ptr<ui::Label>& selectLabel() const { return selectLabel_; }

  private:
    void layoutRoles();
    void showRole(std::size_t index);

    std::vector<ModelRole> roles_;
    std::function<void(std::int64_t)> selectRoleCompleted_;
    std::function<void(int)> changeAction_;
    std::function<void()> backToBook_;
    std::int64_t selectedRoleId_ = 0;
    std::optional<VoiceTitleControl> title_;
    std::shared_ptr<PopActionSelectView> actionSelectView_;
    std::shared_ptr<ui::ImageView> selectedRole_;
    std::shared_ptr<ui::Label> selectLabel_;
};

}  // namespace parlivo
