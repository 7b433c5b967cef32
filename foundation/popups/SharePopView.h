#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/popups/ShareItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"

namespace parlivo {

// The share panel at the bottom of the screen over a dimmed window: a tile per share target in
// a grid (WeChat's and QQ's targets only when their clients are installed, as found at
// creation) and a cancel button. A tile shares at once and reports the result in an alert.
class SharePopView : public ui::View {
  public:
    using View::View;
    // initWithFrame:
    static std::shared_ptr<SharePopView> create(const ui::Rect& frame) {
        return ui::make<SharePopView>(frame);
    }
    std::string kindName() const override { return "SharePopView"; }

    // The panel's height for the clients installed now.
    static float heigthOfShareAction();

    const std::optional<std::string>& shareContent() const { return shareContent_; }
    void setShareContent(std::optional<std::string> content) { shareContent_ = std::move(content); }
    const std::vector<std::shared_ptr<ShareItem>>& items() const { return items_; }

    // The overlay, then the panel, on top of the key window; hiding them keeps the panel usable.
    void showPopView();
    void dismissPopView();
    void shareActionWithPlatform(int platform);
    void cancelShareAction();

  protected:
    void setUp() override;

  private:
    void setUpViews();

    std::optional<std::string> shareContent_;
    bool qqInstalled_ = false;
    bool wechatInstalled_ = false;
    std::shared_ptr<ui::Control> overlay_;
    std::vector<std::shared_ptr<ShareItem>> items_;
    std::shared_ptr<ui::Button> cancelButton_;
};

}  // namespace parlivo
