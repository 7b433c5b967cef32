/*
 * Gives screens a common navigation bar style, bar buttons, back and login actions, tips and an
 * alert. Loading the view applies the bar style by itself; the button setters take effect only
 * when called. Their taps are wired through addTouchUpAction, and the wide back button leads to
 * backAction, which pops through the navigation controller and so follows that controller's own
 * pop rules.
 */
#include "foundation/BaseViewController.h"

#include "foundation/AppServices.h"
#include "foundation/views/HudTessal.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

void BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setStanderNavBar();
}

void BaseViewController::setStanderNavBar() {
    const auto navigation = navigationController();
    // A screen outside a navigation stack has no bar to style.
    if (!navigation) {
        return;
    }
    // The bar belongs to the navigation controller, not to this screen, so the colours set here
    // also show on other screens of the stack.
    auto& bar = *navigation->navigationBar();
    bar.setBarTintColor(UIColorHex::colorWithHex_alpha(0x2185D5, 1));
    // Read, changed and written back, so title attributes other than the colour are kept.
    auto attributes = bar.titleTextAttributes();
    attributes.foregroundColor = ui::Color::whiteColor();
    bar.setTitleTextAttributes(attributes);
}

void BaseViewController::setStanderBackButton() {
    if (const auto navigation = navigationController()) {
        // AlwaysOriginal draws the arrow in its own colours instead of the bar's tint.
        const auto arrow = ui::Image::imageNamed("nav_back")
                               ->imageWithRenderingMode(ui::Image::RenderingMode::AlwaysOriginal);
        navigation->navigationBar()->setBackIndicatorImage(arrow);
        navigation->navigationBar()->setBackIndicatorTransitionMaskImage(arrow);
    }
    // Set even without a navigation controller, because the item belongs to the screen rather than
    // to the bar.
    navigationItem()->setBackBarButtonItem(
        ui::BarButtonItem::withTitle_style_target_action("", ui::BarButtonItem::Style::Plain, {}, {}));
}

void BaseViewController::addTouchUpAction(ui::Button& button, Action action) {
    // The button gets only a weak reference to the screen. The action is stored in the button, so
    // one that captures a strong pointer to the screen would form a cycle once the button sits in
    // the screen's navigation item.
    button.addTarget(weak_from_this(), ui::TouchUpInside, [action = std::move(action)](ui::Control&) {
        // Calling an empty std::function would throw, so a button given no action simply ignores
        // the tap.
        if (action) {
            action();
        }
    });
}

void BaseViewController::setLeftWideBackButton() {
    auto back = ui::Button::buttonWithType(ui::Button::Type::Custom);
    back->setFrame({0, 0, 70, 30});
    back->setImage_forState(ui::Image::imageNamed("nav_back"), ui::ControlStateNormal);
    // The negative left inset starts the content area at -95 and widens it from 70 to 165, which
    // moves the arrow left while the button's frame stays 70 wide.
    back->setContentEdgeInsets({0, -95, 0, 0});
    back->setAccessibilityIdentifier("back");
    addTouchUpAction(*back, [this] { backAction(); });
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

// Shared by the right and left setters, which differ in the state that shows the second image and
// in the inset they add afterwards.
std::shared_ptr<ui::Button> BaseViewController::standardImageButton(const std::string& imageName,
                                                                    const std::string& secondImageName,
                                                                    unsigned secondState, Action action) {
    auto button = ui::Button::buttonWithType(ui::Button::Type::Custom);
    button->setFrame({0, 0, 30, 30});
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->setImage_forState(ui::Image::imageNamed(imageName), ui::ControlStateNormal);
    // An empty second name falls back to the first image, so the button looks the same in both
    // states.
    button->setImage_forState(ui::Image::imageNamed(secondImageName.empty() ? imageName : secondImageName),
                              secondState);
    addTouchUpAction(*button, std::move(action));
    return button;
}

void BaseViewController::setRightStanderImgButton_selectImg_withSel(const std::string& imageName,
                                                                    const std::string& selectedImageName,
                                                                    Action action) {
    auto button =
        standardImageButton(imageName, selectedImageName, ui::ControlStateSelected, std::move(action));
    // Extends the content area 15 past the right edge, from 30 to 45 wide, moving the image
    // towards the screen's edge.
    button->setContentEdgeInsets({0, 0, 0, -15});
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

void BaseViewController::setLeftStandardImgButton_selectImg_withSel(const std::string& imageName,
                                                                    const std::string& highlightedImageName,
                                                                    Action action) {
    auto button =
        standardImageButton(imageName, highlightedImageName, ui::ControlStateHighlighted, std::move(action));
    // The mirror case on the left: the content area runs from -45 to 30, 75 wide.
    button->setContentEdgeInsets({0, -45, 0, 0});
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

// Returns the item without installing it, so the caller decides where it goes, for instance beside
// other items.
std::shared_ptr<ui::BarButtonItem> BaseViewController::navigationOfBarButton_withSel(
    const std::string& imageName, Action action) {
    auto button = ui::Button::buttonWithType(ui::Button::Type::Custom);
    button->setFrame({0, 0, 20, 20});
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    const auto image = ui::Image::imageNamed(imageName);
    button->setImage_forState(image, ui::ControlStateNormal);
    button->setImage_forState(image, ui::ControlStateSelected);
    addTouchUpAction(*button, std::move(action));
    button->setContentEdgeInsets({0, 0, 0, -15});
    return ui::BarButtonItem::withCustomView(button);
}

void BaseViewController::backAction() {
    // Without a navigation controller the back action does nothing.
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

void BaseViewController::gotoLoginView() {
    goToLoginView(navigationController());
}

// The argument is unused: the login screen comes from the application's hook, so this works from a
// screen with no navigation controller, and does nothing while that hook is unfilled.
void BaseViewController::goToLoginView(const std::shared_ptr<ui::NavigationController>&) {
    AppServices::showNewLoginScreen();
}

void BaseViewController::showSuccessTipsToWindow(const std::string& text) {
    // Attached to the window rather than to view(), so the tip does not depend on this screen
    // staying visible.
    HudTessal::showSuccsessHUDAddedToWindowWithSuccessStr_animated_showTime(text, true,
                                                                            HudTessal::kTipShowTime);
}

void BaseViewController::showSuccessTips(const std::string& text) {
    HudTessal::showSuccsessHUDAddedToView_successStr_animated_showTime(view(), text, true,
                                                                       HudTessal::kTipShowTime);
}

void BaseViewController::showFailedTips(const std::string& text) {
    HudTessal::showErrorHUDAddedToView_errorStr_animated_showTime(view(), text, true,
                                                                  HudTessal::kTipShowTime);
}

void BaseViewController::showAlertTips_withCancelTitle_withCancelAction(
    const std::string& message, const std::optional<std::string>& cancelTitle, Action cancelAction) {
    // A missing title and one of only spaces count as blank and get the localized default. Any
    // other title is used as given, neither trimmed nor localized, whereas the message is
    // localized here.
    const bool blank = !cancelTitle || text::trimmed(*cancelTitle).empty();
    const std::string title = blank ? localizedString("确定") : *cancelTitle;
    // No other buttons are passed, so the dismiss callback is empty and the cancel callback
    // carries the caller's action.
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", localizedString(message), title, {}, [](int) {},
        [cancelAction = std::move(cancelAction)] {
            if (cancelAction) {
                cancelAction();
            }
        });
}

}  // namespace parlivo
