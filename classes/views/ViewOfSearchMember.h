#pragma once

#include "classes/views/ViewOfClassMember.h"

namespace parlivo {

// The member list of the member search: the list alone, its header only the member count.
class ViewOfSearchMember : public ViewOfClassMember {
  public:
    using ViewOfClassMember::ViewOfClassMember;
    std::string kindName() const override { return "ViewOfSearchMember"; }

    static std::shared_ptr<ViewOfSearchMember> initWithFrame(const ui::Rect& frame) {
        return ui::make<ViewOfSearchMember>(frame);
    }

  protected:
    void drawContentView() override {
        drawMemberView();
        setIsHasChooseOrder(false);
    }
};

}  // namespace parlivo
