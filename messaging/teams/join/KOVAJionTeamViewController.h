#pragma once

#include <memory>
#include <string>
#include <utility>

#include "foundation/WithScreenRequests.h"
#include "platform/im/ImTeam.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui

// "加入群组": the team found by the search, with its name and number, and the button that applies
// to it as the team's join mode asks: at once, with a verification message, or not at all.
class KOVAJionTeamViewController : public WithScreenRequests<ui::ViewController> {
  public:
    // Set by the creator before the screen is shown.
    const ImTeam& joinTeam() const { return joinTeam_; }
    void setJoinTeam(ImTeam team) { joinTeam_ = std::move(team); }

    void viewDidLoad() override;

    // The four views of the screen, made when it loads.
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& teamNameLabel() const { return teamNameLabel_; }
    const std::shared_ptr<ui::Label>& teamIdLabel() const { return teamIdLabel_; }
    const std::shared_ptr<ui::Button>& jionTeamBtn() const { return jionTeamBtn_; }

    void onJionTeamBtnClick(ui::Control& sender);
    // Sends the application for `joinTeam`.
    void joinTeam_withMessage(const std::string& teamId, const std::string& message);

  private:
    // The verification message, asked in an alert that only "确定" dismisses.
    void askVerificationMessage();

    ImTeam joinTeam_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> teamNameLabel_;
    std::shared_ptr<ui::Label> teamIdLabel_;
    std::shared_ptr<ui::Button> jionTeamBtn_;
};

}  // namespace parlivo
