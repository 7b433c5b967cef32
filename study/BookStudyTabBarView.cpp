/*
 * Lays out the study screen's tabs in proportion to the screen and keeps their look in step with
 * the chosen mode. One number ties everything together: a tab's place in the table is also its
 * control's tag and the mode sent to the delegate. Taps and the initial selection both go through
 * the same path, which repaints the tabs and then tells the delegate.
 */
#include "study/BookStudyTabBarView.h"

#include <array>

#include "platform/core/Localization.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace parlivo {
namespace {

struct Tab {
    const char* caption;
    const char* icon;
    const char* selectedIcon;
};

// The order is fixed by the mode numbers that BookStudyController::selectTabbarType switches on.
// Type 0 uses the first three entries, so the language tab has to stay last.
constexpr std::array kTabs{
    Tab{"点读模式", ui::bundleImageName("bookstudy_btn_read"),
        ui::bundleImageName("bookstudy_btn_read_selected")},
    Tab{"辅助翻译", ui::bundleImageName("bookstudy_btn_translate"),
        ui::bundleImageName("bookstudy_btn_translate_selected")},
    Tab{"重点词汇", ui::bundleImageName("bookstudy_btn_word"),
        ui::bundleImageName("bookstudy_btn_word_selected")},
    Tab{"语言知识", ui::bundleImageName("bookstudy_btn_language"),
        ui::bundleImageName("bookstudy_btn_language_selected")},
};

}  // namespace

void BookStudyTabBarView::layoutView() {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const ui::Size own = bounds().size;
    setBackgroundColor(ui::Color::colorWithWhite_alpha(0.8, 1));
    setOpaque(true);
    arrCtrls_.clear();
    const int count = type_ == 0 ? 3 : 4;
    // Dividing by count + 1 leaves equal gaps at both ends: a bar 768 wide with three tabs has a
    // spacing of 192 and centres at 192, 384 and 576.
    const double spacing = own.width / (count + 1);
    const ui::Font font = ui::Font::systemFontOfSize(screen.height >= 1024 ? 15 : 12);
    for (int index = 0; index < count; ++index) {
        const Tab& tab = kTabs[static_cast<std::size_t>(index)];
        // Sizes are fractions of a 768 by 1024 screen. At exactly that size the control is 120 by
        // 50, the icon spans 0.5 to 25.5 from its top and the caption 28 to 50, so the two don't
        // overlap.
        auto control = ui::Control::create({0, 0, screen.width * 120 / 768, screen.height * 50 / 1024});
        control->setBackgroundColor(ui::Color::clearColor());
        control->setTag(index);
        control->setCenter({(index + 1) * spacing, own.height / 2});
        addSubview(control);
        const ui::Size size = control->bounds().size;

        auto icon = ui::ImageView::create({0, 0, screen.width * 30 / 768, screen.height * 25 / 1024});
        icon->setCenter({size.width / 2, screen.height * 13 / 1024});
        icon->setImage(ui::Image::imageNamed(tab.icon));
        control->addSubview(icon);

        auto caption = ui::Label::create({0, 0, size.width, screen.height * 22 / 1024});
        caption->setFont(font);
        caption->setTextColor(ui::Color::grayColor());
        caption->setTextAlignment(ui::TextAlignment::Center);
        caption->setCenter({size.width / 2, size.height - screen.height * 11 / 1024});
        caption->setText(localizedString(tab.caption));
        control->addSubview(caption);

        control->addTarget(weak_from_this(), ui::TouchUpInside,
                           [this, index](ui::Control&) { selectTab(index); });
        arrCtrls_.push_back(control);
        // Goes through the delegate as well, so the delegate must be ready to receive mode 0
        // during layout.
        selectTab(0);
    }
}

// Repaints every tab rather than just the two that change, so it needs no memory of the previous
// choice. A type that matches no tag leaves all of them grey with plain icons.
void BookStudyTabBarView::resetCtrlsWithSelectedType(int type) {
    for (const auto& control : arrCtrls_) {
        const bool selected = control->tag() == type;
        const Tab& tab = kTabs[static_cast<std::size_t>(control->tag())];
        for (const auto& subview : control->subviews()) {
            if (const auto caption = std::dynamic_pointer_cast<ui::Label>(subview)) {
                caption->setTextColor(selected ? ui::Color::blueColor() : ui::Color::grayColor());
            } else if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(subview)) {
                icon->setImage(ui::Image::imageNamed(selected ? tab.selectedIcon : tab.icon));
            }
        }
    }
}

void BookStudyTabBarView::selectTab(int type) {
    resetCtrlsWithSelectedType(type);
    // The delegate is held weakly; once it is gone, a tap still repaints the tabs but reports
    // nothing.
    if (const auto delegate = this->delegate()) {
        delegate->selectTabbarType(type);
    }
}

}  // namespace parlivo
