/*
 * Finds a team by its number and passes it on to the join screen. The bar button and the
 * keyboard's return key both run searchGroupAction, which sends the field's text to the team
 * service. A team that is found is pushed in a new KOVAJionTeamViewController, while an error
 * leaves the user here with a toast.
 */
#include "messaging/teams/join/KOVASearchTeamViewController.h"

#include "messaging/teams/join/KOVAJionTeamViewController.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

constexpr double kSearchTeamToastSeconds = 2.0;

}  // namespace

void KOVASearchTeamViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("搜索加入群组");
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "搜索", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { searchGroupAction(); }));

    textField_ = ui::TextField::create({15, 20, view()->bounds().size.width - 30, 40});
    textField_->setAutoresizingMask(ui::FlexibleWidth);
    textField_->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    textField_->setPlaceholder("请输入群号");
    // Without the delegate the return key would not reach textFieldShouldReturn. shared_from_this
    // requires the controller to be owned by a shared_ptr by now.
    textField_->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    view()->addSubview(textField_);
}

bool KOVASearchTeamViewController::textFieldShouldReturn(ui::TextField&) {
    searchGroupAction();
    return true;
}

// The number goes as typed: the service's answer tells an empty or unknown one.
void KOVASearchTeamViewController::searchGroupAction() {
    // Ends editing, and so puts the keyboard away, before the request starts.
    textField_->endEditing(true);
    requests().call(&ImTeamService::fetchTeamInfo, ImClient::instance()->teamService(), textField_->text(),
                    whenDone([this](const ImTeam& team) {
                        auto join = std::make_shared<KOVAJionTeamViewController>();
                        // Must come before the push, since the join screen reads the team when its
                        // view loads.
                        join->setJoinTeam(team);
                        // The controller may have no navigation stack when the answer arrives; the
                        // result is then dropped.
                        if (const auto stack = navigationController()) {
                            stack->pushViewController_animated(join, true);
                        }
                    })
                        .withHud()
                        .toastOnError(
                            [](const ImError& error) {
                                // Only an unknown number gets a text of its own; other errors show
                                // the message they bring.
                                return error.code == kImErrorTeamNotFound ? std::string("群号不存在")
                                                                          : error.message;
                            },
                            ToastPlace::Centre, kSearchTeamToastSeconds));
}

}  // namespace parlivo
