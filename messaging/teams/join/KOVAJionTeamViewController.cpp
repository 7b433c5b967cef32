/*
 * Shows one team and sends the user's application to it. joinTeam_ has to be set before the view
 * loads, because viewDidLoad copies the name, the number and the join mode into the views and does
 * not look again. A tap leads to joinTeam_withMessage, directly for a team without verification
 * and otherwise by way of an alert asking for a message. The service's answer then opens the
 * team's chat or shows a toast.
 */
#include "messaging/teams/join/KOVAJionTeamViewController.h"

#include "messaging/routes/MessagingRoutes.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace parlivo {

namespace {

constexpr double kJoinTeamMargin = 15;
constexpr double kJoinTeamImageSide = 60;
constexpr double kJoinTeamToastSeconds = 2.0;

}  // namespace

void KOVAJionTeamViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("加入群组");
    // Keeps the content from extending under the navigation bar, so the y positions below count
    // from the bar's lower edge.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double width = view()->bounds().size.width;
    // The labels start right of the image: 15 * 2 + 60 = 90. On a view 320 wide that leaves them
    // 320 - 90 - 15 = 215.
    const double textLeft = kJoinTeamMargin * 2 + kJoinTeamImageSide;

    imageView_ = ui::ImageView::create({kJoinTeamMargin, 20, kJoinTeamImageSide, kJoinTeamImageSide});
    view()->addSubview(imageView_);

    teamNameLabel_ = ui::Label::create({textLeft, 24, width - textLeft - kJoinTeamMargin, 21});
    teamNameLabel_->setText(joinTeam_.teamName);
    view()->addSubview(teamNameLabel_);

    teamIdLabel_ = ui::Label::create({textLeft, 54, width - textLeft - kJoinTeamMargin, 21});
    teamIdLabel_->setText("群号：" + joinTeam_.teamId);
    view()->addSubview(teamIdLabel_);

    jionTeamBtn_ = ui::Button::create({kJoinTeamMargin, 110, width - kJoinTeamMargin * 2, 44});
    jionTeamBtn_->setTitle_forState("申请加入", ui::ControlStateNormal);
    jionTeamBtn_->addTarget(weak_from_this(), ui::TouchUpInside,
                            [this](ui::Control& sender) { onJionTeamBtnClick(sender); });
    // With touches switched off a tap cannot reach onJionTeamBtnClick, which has no case of its
    // own for this mode.
    if (joinTeam_.joinMode == ImTeamJoinModeRejectAll) {
        jionTeamBtn_->setTitle_forState("该群无法申请加入", ui::ControlStateNormal);
        jionTeamBtn_->setUserInteractionEnabled(false);
    }
    view()->addSubview(jionTeamBtn_);
}

void KOVAJionTeamViewController::onJionTeamBtnClick(ui::Control&) {
    // Only this mode skips the question; every other one goes on to the alert.
    if (joinTeam_.joinMode == ImTeamJoinModeNoAuth) {
        joinTeam_withMessage(joinTeam_.teamId, "");
        return;
    }
    askVerificationMessage();
}

void KOVAJionTeamViewController::askVerificationMessage() {
    const auto alert = ui::AlertView::create("", "输入验证信息", {}, "确定");
    alert->setAlertViewStyle(ui::AlertView::Style::PlainTextInput);
    // The alert has a single button, so the index is ignored and the handler applies in any case,
    // with an empty message if nothing was typed.
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(
        alert, requests().callback([this, field = alert->textFieldAtIndex(0)](int) {
            joinTeam_withMessage(joinTeam_.teamId, field ? field->text() : std::string());
        }));
}

void KOVAJionTeamViewController::joinTeam_withMessage(const std::string& teamId, const std::string& message) {
    requests().call(
        &ImTeamService::applyToTeam, ImClient::instance()->teamService(), teamId, message,
        whenDone([this, teamId](int applyStatus) {
            // Being in the team already can arrive in two ways: as this status, which opens the
            // chat, or as an error, which only shows the toast below.
            if (applyStatus == ImTeamApplyStatusAlreadyInTeam) {
                messagingRoutes().openChat(*this, ImSession::make(teamId, ImSessionType::Team));
            } else if (applyStatus == ImTeamApplyStatusWaitForPass) {
                requests().toast("申请成功，等待验证", ToastPlace::Centre, kJoinTeamToastSeconds);
            }
        })
            .withHud()
            .toastOnError(
                [](const ImError& error) {
                    return std::string(error.code == kImErrorAlreadyInTeam ? "已经在群里" : "群申请失败");
                },
                ToastPlace::Centre, kJoinTeamToastSeconds));
}

}  // namespace parlivo
