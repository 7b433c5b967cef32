/*
 * Lets the user pick one of the given roles and hands the choice back through a callback. The
 * owner must set the roles before the view loads, as the grid is built once from them. A tap on a
 * picture records the button's tag and updates the large preview; the confirm button reports the
 * recorded role and closes the screen. The title's pop-up leaves by switching mode instead, and
 * the back button leaves without reporting a role.
 */
#include "voice/SelectRoleViewController.h"

#include <algorithm>

#include "foundation/views/UIColorHex.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "voice/VoiceSettings.h"

namespace parlivo {
namespace {

constexpr std::size_t kRolesPerRow = 4;

// A round picture with a light grey rim.
void roundWithRim(ui::View& view, double radius) {
    // Callers pass half the side of a square view, 30 for 60 by 60, which makes a circle; clipping
    // cuts the picture to it.
    view.layer().setCornerRadius(radius);
    view.layer().setBorderColor(ui::Color::lightGrayColor());
    view.layer().setBorderWidth(1);
    view.setClipsToBounds(true);
}

}  // namespace

void SelectRoleViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderNavBar();
    setLeftStandardImgButton_selectImg_withSel(ui::bundleImageName("nav_back"), "", [this] { backAction(); });
    view()->setBackgroundColor(UIColorHex::colorWithHexString("fbfbfb"));
    selectedRoleId_ = 0;

    // The title control exists only inside a navigation controller, so changeAction tests for
    // both.
    if (const auto navigation = navigationController()) {
        auto& bar = *navigation->navigationBar();
        title_.emplace(bar);
        title_->showTitle("选择角色", bar);
        title_->control()->addTarget(weak_from_this(), ui::TouchUpInside,
                                     [this](ui::Control&) { changeAction(); });
    }
    layoutRoles();
}

void SelectRoleViewController::layoutRoles() {
    const auto [width, height] = ui::Screen::mainScreen().bounds().size;
    for (std::size_t i = 0; i < roles_.size(); ++i) {
        const std::size_t row = i / kRolesPerRow;
        const std::size_t column = i % kRolesPerRow;
        // The last row may be short: with 6 roles, row 1 holds min(4, 6 - 4) = 2.
        const std::size_t inRow = std::min(kRolesPerRow, roles_.size() - row * kRolesPerRow);
        // Centres the row for odd and even counts. At width 320, three buttons start at x 50, 130
        // and 210, the middle one spanning 130 to 190; two start at 90 and 170, with their gap
        // around 160.
        const double shift = inRow % 2 == 1 ? -30 : 10;
        const double x =
            (static_cast<double>(column) - static_cast<double>(inRow / 2)) * 80 + width / 2 + shift;
        const auto button = ui::Button::create({x, static_cast<double>(row) * 95 + 30, 60, 60});
        roundWithRim(*button, 30);
        button->setBackgroundImage_forState(ui::Image::imageWithContentsOfFile(roles_[i].imageFilePath),
                                            ui::ControlStateNormal);
        // The tag is the position in roles_, and that position is what selectCompleted reports.
        button->setTag(static_cast<int>(i));
        button->addTarget(weak_from_this(), ui::TouchUpInside,
                          [this](ui::Control& sender) { roleBtnSelected(static_cast<ui::Button&>(sender)); });
        view()->addSubview(button);

        const auto name = ui::Label::create();
        name->setBackgroundColor(ui::Color::clearColor());
        name->setTextColor(ui::Color::blackColor());
        name->setFont(ui::Font::systemFontOfSize(11));
        name->setTextAlignment(ui::TextAlignment::Center);
        name->setNumberOfLines(3);
        name->setText(roles_[i].name);
        // Capped again at 80 by 25 in case the label asks for more: 80 is the column step, and 60
        // + 2 + 25 = 87 stays inside the row step of 95.
        const ui::Size size = name->sizeThatFits({80, 25});
        const ui::Size fitted{std::min(size.width, 80.0), std::min(size.height, 25.0)};
        name->setFrame({button->frame().midX() - fitted.width / 2, button->frame().maxY() + 2, fitted.width,
                        fitted.height});
        view()->addSubview(name);
    }

    selectedRole_ = ui::ImageView::create({width / 2 - 60, height / 2 - 30, 120, 120});
    roundWithRim(*selectedRole_, 60);
    view()->addSubview(selectedRole_);

    const auto confirm = ui::Button::create({width / 2 - 100, selectedRole_->frame().maxY() + 30, 200, 30});
    confirm->setTintColor(ui::Color::whiteColor());
    confirm->setBackgroundColor(UIColorHex::colorWithHexString("2185D5"));
    confirm->layer().setCornerRadius(15);
    confirm->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { selectCompleted(); });
    const auto enter = ui::ImageView::create({175, 5, 20, 20});
    enter->setImage(ui::Image::imageNamed("parlivo_role_choice_enter"));
    confirm->addSubview(enter);
    selectLabel_ = ui::Label::create({23, 0, 154, 30});
    selectLabel_->setBackgroundColor(ui::Color::clearColor());
    selectLabel_->setTextColor(ui::Color::whiteColor());
    selectLabel_->setFont(ui::Font::systemFontOfSize(15));
    selectLabel_->setTextAlignment(ui::TextAlignment::Center);
    selectLabel_->setAdjustsFontSizeToFitWidth(true);
    selectLabel_->setMinimumScaleFactor(0.5);
    confirm->addSubview(selectLabel_);
    view()->addSubview(confirm);
    // Without roles there is no picture and no name; confirming then chooses 0.
    showRole(0);
}

void SelectRoleViewController::showRole(std::size_t index) {
    if (index >= roles_.size()) {
        return;
    }
    selectedRole_->setImage(ui::Image::imageWithContentsOfFile(roles_[index].imageFilePath));
    selectLabel_->setText(roles_[index].name);
}

void SelectRoleViewController::roleBtnSelected(const ui::Button& button) {
    selectedRoleId_ = button.tag();
    showRole(static_cast<std::size_t>(button.tag()));
}

void SelectRoleViewController::selectCompleted() {
    // Reported before the dismissal, so the voice screen has taken the role and reloaded its rows
    // by then.
    if (selectRoleCompleted_) {
        selectRoleCompleted_(selectedRoleId_);
    }
    dismissViewControllerAnimated_completion(true);
}

void SelectRoleViewController::backAction() {
    // This screen closes first, without animation, because the callback goes on to dismiss the
    // drawer that holds the voice screen.
    dismissViewControllerAnimated_completion(false);
    if (backToBook_) {
        backToBook_();
    }
}

void SelectRoleViewController::changeAction() {
    const auto navigation = navigationController();
    if (!navigation || !title_) {
        return;
    }
    // Built on the first tap and shown again on later ones. Its callbacks hold this screen weakly,
    // as the screen owns the pop-up.
    if (!actionSelectView_) {
        const auto& actions = VoiceSettings::sharedSettings()->actions();
        const auto found = std::find(actions.begin(), actions.end(), "对话");
        actionSelectView_ = PopActionSelectView::create(
            found == actions.end() ? -1 : static_cast<std::int32_t>(found - actions.begin()));
        actionSelectView_->setSelectedActionAtIndex(weakCallback(weak_from_this(), [this](int index) {
            title_->turnArrow(false);
            // This screen already serves 对话, so picking it again leaves the screen as it is.
            // Another mode is passed on by its index in the shared actions, then the screen
            // closes.
            if (VoiceSettings::sharedSettings()->actions().at(static_cast<std::size_t>(index)) == "对话") {
                return;
            }
            if (changeAction_) {
                changeAction_(index);
            }
            dismissViewControllerAnimated_completion(true);
        }));
        // The arrow turns back whichever way the pop-up closes.
        actionSelectView_->setSelectCanceled(
            weakCallback(weak_from_this(), [this] { title_->turnArrow(false); }));
    }
    actionSelectView_->showInView(navigation->view());
    title_->turnArrow(true);
}

}  // namespace parlivo
