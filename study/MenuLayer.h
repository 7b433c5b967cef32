#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/ModelContentMenuAction.h"
#include "study/ModelContentMenus.h"
#include "study/PageLayer.h"

namespace parlivo {

class PopupMenuItem;

// The menu icons of a content page. An icon per menu that has entries (tag = the menu's index);
// a tap passes the login gate and the module download check, then opens a pop-up menu of the
// menu's entries ("PopInput" never, "Recite" not on the unit "WORD LIST"). Choosing an entry
// posts its notification; opening a menu hands its voice modes to VoiceSettings.
class MenuLayer : public PageLayer {
  public:
    using Menus = std::optional<std::vector<std::shared_ptr<ModelContentMenus>>>;

    const Menus& arrResourceMenus() const { return arrResourceMenus_; }
    void setArrResourceMenus(Menus menus) { arrResourceMenus_ = std::move(menus); }
    // The entries of the menu opened last, after filtering.
    const std::vector<std::shared_ptr<ModelContentMenuAction>>& arrActions() const { return arrActions_; }

    void loadSource() override;
    // Removes the icons and closes a pop-up menu that is up.
    void clearCtrls() override;

    // The title shown for an entry name: "播放录音" → "听录音", "播放动画" → "看动画",
    // "背诵" → "背课文", any other unchanged.
    static std::string getActionNameWithStr(const std::string& name);

  private:
    void btnMenuAction(const ui::Button& sender);
    void showMenu(const ui::Button& sender);
    static void actionPlay(const PopupMenuItem& sender);

    Menus arrResourceMenus_;
    std::vector<std::shared_ptr<ModelContentMenuAction>> arrActions_;
};

}  // namespace parlivo
