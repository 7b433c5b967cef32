#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "records/ModelClassMember.h"

namespace parlivo {

// One member of a class: the round avatar, the name and the student number in a bordered
// card and, for a teacher looking at someone else, "跟TA聊天" and "加为好友". The buttons hand
// the member to the handlers the list sets.
class CellOfClassMember : public ui::TableViewCell {
  public:
    using Handler = std::function<void(const std::shared_ptr<ModelClassMember>& member)>;

    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "CellOfClassMember"; }

    static std::shared_ptr<CellOfClassMember> initWithStyle_reuseIdentifier_classMember(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier,
        std::shared_ptr<ModelClassMember> member);

    void setSuccessHandlerOfChat(Handler handler) { successHandlerOfChat_ = std::move(handler); }
    void setSuccessHandlerOfAddFriend(Handler handler) { successHandlerOfAddFriend_ = std::move(handler); }
    void chatWithTaAction(ui::Button& button);
    void addFriendAction(ui::Button& button);

    const std::shared_ptr<ModelClassMember>& classMember() const { return classMember_; }
    const std::shared_ptr<ui::ImageView>& imgV_header() const { return imgV_header_; }
    const std::shared_ptr<ui::Label>& lal_name() const { return lal_name_; }
    const std::shared_ptr<ui::Label>& lal_studentNo() const { return lal_studentNo_; }
    // Null unless a teacher looks at another member.
    const std::shared_ptr<ui::Button>& btn_chat() const { return btn_chat_; }
    const std::shared_ptr<ui::Button>& btn_addFriend() const { return btn_addFriend_; }

    void drawClassMemberCell();

  private:
    std::shared_ptr<ui::Button> memberButton(const ui::Rect& frame, const std::string& title,
                                             void (CellOfClassMember::*action)(ui::Button&));

    std::shared_ptr<ModelClassMember> classMember_;
    Handler successHandlerOfChat_;
    Handler successHandlerOfAddFriend_;
    std::shared_ptr<ui::ImageView> imgV_header_;
    std::shared_ptr<ui::Label> lal_name_;
    std::shared_ptr<ui::Label> lal_studentNo_;
    std::shared_ptr<ui::Button> btn_chat_;
    std::shared_ptr<ui::Button> btn_addFriend_;
};

}  // namespace parlivo
