// The study screen's navigation-bar items, page jumps, table of contents and guides.
#include "foundation/views/UIAlertViewBlocks.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "study/BookStudyController.h"

namespace parlivo {
namespace {

// Moves the study screen between pages and draws the navigation-bar items, contents table and
// guide pictures around that. The browser counts positions with the covers first, while the page
// field and the table use page numbers that start at 0 after the covers; jumpToPageNumber adds the
// cover count and browerViewSelectedAtIndex subtracts it. Typed and chosen numbers pass
// isValidPageNumber before a jump. The guides are a chain of full-screen overlays whose tags name
// the step, and two stored flags keep them from being shown again.
constexpr const char* kPageGuideLoaded = "StudyPageGuideLoaded";
// Both strings are keys of stored settings; changing one would show that guide again to users who
// have already seen it.
constexpr const char* kMenuGuideLoaded = "StudyPageMenuGuideLoaded";

ui::Size screenSize() {
    return ui::Screen::mainScreen().bounds().size;
}

ui::Font navbarFont() {
    // Screens at least 1024 high get size 15, lower ones 12.
    return ui::Font::systemFontOfSize(screenSize().height >= 1024 ? 15 : 12);
}

}  // namespace

// In 64 bits: the counts are whatever the book description says.
std::int64_t BookStudyController::lastPageNumber() const {
    // With a total of 100 and 4 covers the last page number is 94, shown at position 98.
    return std::int64_t{viewModel_->countTotal()} - viewModel_->countCovers() - 2;
}

// A book too short for numbered pages has a negative last page, so even 0 is refused: a total of 3
// with 2 covers gives -1.
bool BookStudyController::isValidPageNumber(std::int64_t page) const {
    return page >= 0 && page <= lastPageNumber();
}

// Makes no range check, so the number must have passed isValidPageNumber.
void BookStudyController::jumpToPageNumber(std::int32_t page) {
    indexBrower_ = page;
    browerView_->displayPageCurIndex(std::int64_t{page} + viewModel_->countCovers());
}

// ---- Navigation-bar items ----------------------------------------------------------------

void BookStudyController::setUpNavbarItems() {
    // Without a navigation controller the three items stay null, which is why their other users
    // test them first.
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    const double W = screenSize().width;
    // Widths are scaled from a 768-wide layout. At W = 768 the label starts at 668 and is 80 wide.
    lbTotalPages_ = ui::Label::create({W - W * 100 / 768, 0, W * 80 / 768, 44});
    lbTotalPages_->setText("/ " + std::to_string(lastPageNumber()));
    lbTotalPages_->setBackgroundColor(ui::Color::clearColor());
    lbTotalPages_->setTextColor(ui::Color::blackColor());
    lbTotalPages_->setTextAlignment(ui::TextAlignment::Left);
    lbTotalPages_->setFont(navbarFont());

    const double labelWidth = lbTotalPages_->frame().size.width;
    // At W = 768 this gives 768 - 80 - 20 - 90 = 578, so the field ends at 658, 10 short of the
    // label.
    textFiledPage_ =
        ui::TextField::create({W - labelWidth - W * 20 / 768 - W * 90 / 768, 12, W * 80 / 768, 22});
    textFiledPage_->setAccessibilityIdentifier("textFiledPage");
    textFiledPage_->setText(std::to_string(indexBrower_));
    textFiledPage_->setDelegate(std::static_pointer_cast<BookStudyController>(shared_from_this()));
    textFiledPage_->setBackgroundColor(ui::Color::whiteColor());
    textFiledPage_->setTintColor(ui::Color::blackColor());
    textFiledPage_->setTextAlignment(ui::TextAlignment::Center);
    textFiledPage_->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    textFiledPage_->setReturnKeyType(ui::ReturnKeyType::Go);
    textFiledPage_->setFont(navbarFont());

    // The offset of 50 and the width of 30 are not scaled, so the gap to the field is 20 at any
    // screen width.
    btnSelectModule_ = ui::Button::create({textFiledPage_->frame().origin.x - 50, 6, 30, 34});
    btnSelectModule_->setAccessibilityIdentifier("btnSelectModule");
    btnSelectModule_->setBackgroundImage_forState(ui::Image::imageNamed("bookstudy_btn_menuList"),
                                                  ui::ControlStateNormal);
    btnSelectModule_->setBackgroundImage_forState(ui::Image::imageNamed("bookstudy_btn_menuList_selected"),
                                                  ui::ControlStateSelected);
    btnSelectModule_->addTarget(weak_from_this(), ui::TouchUpInside,
                                [this](ui::Control&) { btnSelectModuleAction(); });

    const auto& bar = navigation->navigationBar();
    // The items sit on the navigation bar and not on this screen's own view, so they stay there
    // until clearNavbarItems takes them off.
    bar->addSubview(lbTotalPages_);
    bar->addSubview(textFiledPage_);
    bar->addSubview(btnSelectModule_);
}

// Takes the items off the bar but keeps the pointers, so later null tests still pass and updates
// go to detached items. Items never created are skipped.
void BookStudyController::clearNavbarItems() {
    for (ui::View* item :
         {static_cast<ui::View*>(lbTotalPages_.get()), static_cast<ui::View*>(textFiledPage_.get()),
          static_cast<ui::View*>(btnSelectModule_.get())}) {
        if (item) {
            item->removeFromSuperview();
        }
    }
}

// ---- Page shown and page jumps -----------------------------------------------------------

void BookStudyController::browerViewSelectedAtIndex(std::int32_t position) {
    // With 4 covers, position 10 is page 6. Position 2 is a cover: the field shows 0, while
    // indexBrower_ keeps the last numbered page.
    if (position >= viewModel_->countCovers()) {
        // A position lies in the page list, so its page number fits.
        indexBrower_ = static_cast<std::int32_t>(std::int64_t{position} - viewModel_->countCovers());
        if (textFiledPage_) {
            textFiledPage_->setText(std::to_string(indexBrower_));
        }
    } else if (textFiledPage_) {
        textFiledPage_->setText("0");
    }
    // Tried at each page shown, because the menu guide waits for a page that has menu controls.
    showMenuGuideIfDue();
}

bool BookStudyController::textFieldShouldReturn(ui::TextField& textField) {
    // Kept in 64 bits until the range check, so a very long number is refused instead of being cut
    // down to a valid page.
    const std::int64_t page = text::integerValue(textField.text());
    if (isValidPageNumber(page)) {
        jumpToPageNumber(static_cast<std::int32_t>(page));
        textField.resignFirstResponder();
    } else {
        // The field keeps its focus here, so the number can be corrected straight away.
        UIAlertViewBlocks::
            showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                "", "请输入正确的页数", "OK", {}, {}, {});
    }
    return true;
}

bool BookStudyController::textFieldShouldEndEditing(ui::TextField& textField) {
    (void)textField;
    // Editing may end with any text in the field: the number is checked and used only on the
    // return key.
    return true;
}

// ---- Table of contents -------------------------------------------------------------------

void BookStudyController::btnSelectModuleAction() {
    if (selectModuleView_ && selectModuleView_->isShowing()) {
        dismissSelectModuleView();
    } else {
        showSelectModuleView();
    }
}

void BookStudyController::showSelectModuleView() {
    // Removes an earlier table first, so two are never stacked.
    dismissSelectModuleView();
    const ui::Size screen = screenSize();
    // On a screen 1024 high the table is 1024 - 64 - 300 = 660 high.
    selectModuleView_ =
        SelectModuleView::create({0, 0, screen.width, screen.height - 64 - screen.height * 300 / 1024},
                                 viewModel_->arrModuleUnitList());
    selectModuleView_->setDelegate(std::static_pointer_cast<BookStudyController>(shared_from_this()));
    view()->addSubview(selectModuleView_);
    selectModuleView_->layoutView();
    // btnSelectModuleAction reads this to decide whether the next tap closes the table.
    selectModuleView_->setIsShowing(true);
}

// May be called with no table open; the button's background is then still cleared.
void BookStudyController::dismissSelectModuleView() {
    if (selectModuleView_) {
        selectModuleView_->setIsShowing(false);
        selectModuleView_->removeFromSuperview();
        selectModuleView_.reset();
    }
    if (btnSelectModule_) {
        btnSelectModule_->setBackgroundColor(ui::Color::clearColor());
    }
}

void BookStudyController::selectModuleViewAtPageIndex(std::int32_t pageIndex) {
    // An index outside the book is ignored and the table stays open. The index is a page number,
    // not a position, as the jump adds the covers.
    if (!isValidPageNumber(pageIndex)) {
        return;
    }
    jumpToPageNumber(pageIndex);
    dismissSelectModuleView();
}

// ---- Guides ------------------------------------------------------------------------------

std::shared_ptr<ui::Control> BookStudyController::guideButton(int tag, const std::string& imageName) {
    // Fills the screen, so a tap anywhere moves the guide on. The tag is the step that
    // changeGuideImage reads.
    auto button = ui::Button::create(ui::Screen::mainScreen().bounds());
    button->setTag(tag);
    button->setAdjustsImageWhenHighlighted(false);
    button->setBackgroundImage_forState(ui::Image::imageNamed(imageName), ui::ControlStateNormal);
    return button;
}

std::shared_ptr<ui::Control> BookStudyController::guideCover(int tag, const std::string& imageName,
                                                             const ui::Rect& imageFrame) {
    // The same tap area as guideButton, but dimmed and with a smaller picture placed at
    // imageFrame, so the screen shows through around it.
    auto cover = ui::Control::create(ui::Screen::mainScreen().bounds());
    cover->setTag(tag);
    cover->setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.6));
    auto image = ui::ImageView::create(imageFrame);
    image->setImage(ui::Image::imageNamed(imageName));
    cover->addSubview(image);
    return cover;
}

void BookStudyController::addGuideOverlay(const std::shared_ptr<ui::Control>& overlay) {
    // The overlay goes on the navigation controller's view so that it can cover the bar as well;
    // without one nothing is shown.
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    overlay->setAccessibilityIdentifier("studyGuide");
    overlay->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control& tapped) {
        changeGuideImage(std::static_pointer_cast<ui::View>(tapped.shared_from_this()));
    });
    navigation->view()->addSubview(overlay);
}

void BookStudyController::showPageGuide() {
    // The flag is written only when the last step appears, so a guide left halfway starts again
    // from its first picture.
    if (!UserDefaults::standardUserDefaults().boolForKey(kPageGuideLoaded)) {
        addGuideOverlay(guideButton(0, ui::bundleImageName("img_navigate1")));
    }
}

void BookStudyController::showMenuGuideIfDue() {
    if (UserDefaults::standardUserDefaults().boolForKey(kMenuGuideLoaded)) {
        return;
    }
    const auto& menuLayer = browerView_->getDisplayCenterView()->menuLayer();
    // The navigation controller is tested here too, since addGuideOverlay would return silently
    // and the flag would then be stored for a guide nobody saw.
    if (!menuLayer || menuLayer->arrCtrlsSource().empty() || !navigationController()) {
        return;
    }
    // Tag 3 has no next step in changeGuideImage, so one tap ends this guide.
    addGuideOverlay(guideButton(3, ui::bundleImageName("navigate5")));
    UserDefaults::standardUserDefaults().setBool(kMenuGuideLoaded, true);
    UserDefaults::standardUserDefaults().synchronize();
}

// Removes the tapped overlay, then adds the next: 0 leads to 1, 1 to 2, 2 to 3, and 3 ends.
void BookStudyController::changeGuideImage(const std::shared_ptr<ui::View>& overlay) {
    overlay->removeFromSuperview();
    const double W = screenSize().width;
    // At W = 768 this is 256 * 92 / 225, about 104.7, which keeps the picture's proportions for a
    // width of W / 3.
    const double height = W / 3 * 92 / 225;
    switch (overlay->tag()) {
        case 0:
            addGuideOverlay(guideButton(1, ui::bundleImageName("img_navigate2")));
            break;
        case 1:
            // At W = 768 the picture stands at x = 768 - 200 - 55 = 513 and is about 193 wide.
            addGuideOverlay(guideCover(2, ui::bundleImageName("img_ffyl_ml"),
                                       {W - W * 200 / 768 - 55, 79, height * 175 / 95, height}));
            break;
        case 2:
            addGuideOverlay(guideCover(3, ui::bundleImageName("img_navigate_pagesearch"),
                                       {W - W / 3 - W * 130 / 768 - 20, 79, W / 3, height}));
            // Stored as the last picture goes up, without waiting for the tap that closes it.
            UserDefaults::standardUserDefaults().setBool(kPageGuideLoaded, true);
            UserDefaults::standardUserDefaults().synchronize();
            break;
        default:
            break;  // the guide ends
    }
}

}  // namespace parlivo
