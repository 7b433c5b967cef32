#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo {

// One button of a record view's section bar: a centred title with a corner mark. A tap on a
// selectable section that is not selected selects it and calls the handler, which opens the
// section's list; it stays selected (and deaf to taps) until its owner unselects it when the
// list closes.
class SectionsOfSelectView : public ui::View {
  public:
    using ClickedHandler = std::function<void(bool selected)>;

    using View::View;
    std::string kindName() const override { return "SectionsOfSelectView"; }

    static std::shared_ptr<SectionsOfSelectView> initWithFrame(const ui::Rect& frame);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    bool isCanSelect() const { return isCanSelect_; }
    void setIsCanSelect(bool canSelect);
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    const ClickedHandler& successClickedHandler() const { return successClickedHandler_; }
    void setSuccessClickedHandler(ClickedHandler handler) { successClickedHandler_ = std::move(handler); }

    void ctrClickedAction(ui::Control& sender);

    const std::shared_ptr<ui::Label>& lal_title() const { return lal_title_; }
    void setLal_title(std::shared_ptr<ui::Label> label) { lal_title_ = std::move(label); }
    const std::shared_ptr<ui::ImageView>& imgV_icon() const { return imgV_icon_; }
    void setImgV_icon(std::shared_ptr<ui::ImageView> icon) { imgV_icon_ = std::move(icon); }
    const std::shared_ptr<ui::Control>& ctrOfView() const { return ctrOfView_; }
    void setCtrOfView(std::shared_ptr<ui::Control> control) { ctrOfView_ = std::move(control); }

  protected:
    void setUp() override;

  private:
    std::string title_;
    bool isCanSelect_ = false;
    bool selected_ = false;
    ClickedHandler successClickedHandler_;
    std::shared_ptr<ui::Label> lal_title_;
    std::shared_ptr<ui::ImageView> imgV_icon_;
    std::shared_ptr<ui::Control> ctrOfView_;
    ui::ImagePtr selectImg_;
    ui::ImagePtr unSelectImg_;
    bool isOnSeletState_ = false;
};

}  // namespace parlivo
