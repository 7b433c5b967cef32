#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messaging/teams/cards/ZYNTeamCardViewController.h"
#include "platform/chatkit/ChatKitContactPicker.h"
#include "platform/chatkit/teamcard/ChatKitAdvancedTeamCardHeader.h"
#include "platform/chatkit/teamcard/ChatKitAdvancedTeamMemberCell.h"
#include "platform/chatkit/teamcard/ChatKitTeamSwitchCell.h"
#include "platform/im/ImError.h"
#include "platform/im/ImTeamObserver.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/InterfaceRotation.h"

namespace parlivo {

// The card of a class group (team type 1): its members, name, the user's nickname in it, its
// introduction and announcements, alerts, the four modes, its avatar, handing it over, leaving
// it and dismissing it. The rows follow the user's role in the group.
class ZYNAdvancedTeamCardViewController : public ZYNTeamCardViewController,
                                          public ImTeamObserver,
                                          public ChatKitAdvancedTeamCardHeaderDelegate,
                                          public ChatKitAdvancedTeamMemberCellDelegate,
                                          public ChatKitContactPickerDelegate,
                                          public ChatKitTeamSwitchDelegate,
                                          public ui::ImagePickerControllerDelegate,
                                          public ui::InterfaceRotationObserver {
  public:
    explicit ZYNAdvancedTeamCardViewController(ImTeam team) : ZYNTeamCardViewController(std::move(team)) {}
    ~ZYNAdvancedTeamCardViewController() override;
    static std::shared_ptr<ZYNAdvancedTeamCardViewController> initWithTeam(ImTeam team);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Rows, header title and bar button again from the client's record of the user.
    void reloadData();
    // The first row titled `title`, section by section; row 0 of section 0 when none is.
    ui::IndexPath cellIndexPathByTitle(const std::string& title) const;

    const std::optional<ImTeamMember>& myTeamInfo() const { return myTeamInfo_; }
    const std::shared_ptr<ChatKitAdvancedTeamCardHeader>& header() const { return header_; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override {
        return ZYNTeamCardViewController::tableView_numberOfRowsInSection(tableView, section);
    }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void onTouchAvatar() override;
    void didSelectAddOperator() override;
    void didFinishSelect(const std::vector<std::string>& ids) override;
    void onStateChanged(bool on) override;
    void onTeamMemberChanged(const ImTeam& team) override;
    void imagePickerController_didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                             const ui::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    // The member strip is laid out again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

    static std::string joinModeText(int mode);
    static std::string inviteModeText(int mode);
    static std::string updateInfoModeText(int mode);
    static std::string beInviteModeText(int mode);

  protected:
    void runAction(const std::string& action) override;

  private:
    // A team field one of the mode sheets changes.
    using ModeField = int ImTeam::*;
    using ModeUpdate = void (ImTeamService::*)(int, const std::string&, ImCompletion);
    struct ModeSheet {
        const char* title;
        std::vector<std::string> buttons;
        ModeUpdate update;
        ModeField field;
    };

    void requestData(std::function<void(const std::optional<ImError>& error)> callback);
    Sections buildBodyData() const;
    bool mayEdit() const;

    void enterMemberCard();
    void updateTeamName();
    void updateTeamNick();
    void updateTeamIntro();
    void updateTeamAnnouncement();
    void quitTeam();
    void dismissTeam();
    void changeMode(const ModeSheet& sheet);
    void onMore();
    void transferOwner(const std::vector<std::string>& ids, bool isLeave);
    void showImagePicker(ui::ImagePickerController::SourceType source);
    void uploadImage(const ui::ImagePtr& image);
    void setTeamAvatar(const std::string& url, const ui::ImagePtr& image);

    std::optional<ImTeamMember> myTeamInfo_;
    std::vector<ImTeamMember> memberData_;
    std::shared_ptr<ChatKitAdvancedTeamCardHeader> header_;
};

}  // namespace parlivo
