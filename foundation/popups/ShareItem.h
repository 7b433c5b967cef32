#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

// One tile of the share panel: a square icon over a one-line title, the whole tile tappable.
// Margins and font follow the device kind.
class ShareItem : public ui::View {
  public:
    // What a tap does instead of shareAction, given the tile tapped.
    using ItemAction = std::function<void(ShareItem&)>;

    using View::View;
    ShareItem(const ui::Rect& frame, ItemAction itemAction);
    // initWithFrame:
    static std::shared_ptr<ShareItem> create(const ui::Rect& frame) { return ui::make<ShareItem>(frame); }
    // initWithFrame:withItemAction:
    static std::shared_ptr<ShareItem> create(const ui::Rect& frame, ItemAction itemAction) {
        return ui::make<ShareItem>(frame, std::move(itemAction));
    }
    std::string kindName() const override { return "ShareItem"; }

    const std::string& platForm_title() const { return platForm_title_; }
    const std::string& platForm_icon() const { return platForm_icon_; }
    const std::shared_ptr<ui::ImageView>& imgV_platIcon() const { return imgV_platIcon_; }
    const std::shared_ptr<ui::Label>& lal_platForm() const { return lal_platForm_; }

    // Stores both and shows them: the title trimmed ("null" and blanks show nothing), the icon
    // by image name when it is not blank.
    void resetShowData_icon(const std::string& title, const std::string& icon);
    void setSucessHandlerOfShare(std::function<void()> handler) {
        sucessHandlerOfShare_ = std::move(handler);
    }
    // The tile's tap, unless it was made with an action: the handler, when one is set.
    void shareAction();

  protected:
    void setUp() override;

  private:
    void drawPlatFormView();

    std::string platForm_title_;
    std::string platForm_icon_;
    std::function<void()> sucessHandlerOfShare_;
    ItemAction itemAction_;
    std::shared_ptr<ui::ImageView> imgV_platIcon_;
    std::shared_ptr<ui::Label> lal_platForm_;
    std::shared_ptr<ui::Control> tapControl_;
};

}  // namespace parlivo
