/*
 * Places an icon over the page picture for each resource menu that has entries, turns a tap into a
 * pop-up menu and a choice into a notification. loadSource tags the icon with its menu's index,
 * and btnMenuAction uses the tag to find the menu again, filter its entries into arrActions_ and
 * hand over to showMenu. showMenu attaches each entry to its pop-up item, where actionPlay reads
 * it back. It also rewrites the entry names that actionPlay compares, so those two have to change
 * together.
 */
#include "study/MenuLayer.h"

#include <algorithm>
#include <array>

#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/PopupMenu.h"
#include "study/BookStudyNotifications.h"
#include "study/BookStudyViewModel.h"
#include "voice/VoiceSettings.h"

namespace parlivo {
namespace {

// Decides both which entries showMenu reports to VoiceSettings and which ones actionPlay posts as
// kNotifVoiceEval. The whole string has to match, case included.
bool isVoiceAction(const std::string& action) {
    static constexpr std::array kVoiceActions{"RolePlay", "Recite", "Read", "FollowRead"};
    return std::find(kVoiceActions.begin(), kVoiceActions.end(), action) != kVoiceActions.end();
}

}  // namespace

void MenuLayer::loadSource() {
    // Empties just the list; icons already on the parent view stay there, which is why clearCtrls
    // has to run before.
    clearButtonList();
    if (!arrResourceMenus_ || rectFit().isEmpty()) {
        return;  // nothing to show, or no picture to place it on
    }
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const double side = screen.height * 15 / 256;
    for (std::size_t index = 0; index < arrResourceMenus_->size(); ++index) {
        const auto& menu = *(*arrResourceMenus_)[index];
        if (menu.item.empty()) {
            continue;  // no icon; the index still counts
        }
        // On a screen 1024 wide the icon sits about 46.7 left of the scaled point: x 200 at scale
        // 0.5 with the picture starting at 30 gives 100 + 30 - 46.7 = 83.3. On a screen 768 high
        // its side is 45.
        const ui::Rect frame{menu.x * scale() + rectFit().origin.x - screen.width * 35 / 768,
                             menu.y * scale() + rectFit().origin.y - 10, side, side};
        const auto button =
            addButton(frame, static_cast<int>(index), [this](ui::Button& sender) { btnMenuAction(sender); });
        button->setBackgroundColor(ui::Color::clearColor());
        button->setBackgroundImage_forState(ui::Image::imageNamed("bookstudy_btn_menu"),
                                            ui::ControlStateNormal);
        button->setUserInteractionEnabled(true);
    }
}

void MenuLayer::clearCtrls() {
    PageLayer::clearCtrls();
    PopupMenu::dismissMenu();
}

std::string MenuLayer::getActionNameWithStr(const std::string& name) {
    if (name == "播放录音") {
        return localizedString("听录音");
    }
    if (name == "播放动画") {
        return localizedString("看动画");
    }
    if (name == "背诵") {
        return localizedString("背课文");
    }
    return name;
}

void MenuLayer::btnMenuAction(const ui::Button& sender) {
    // A negative tag becomes a huge unsigned number, so it fails the range check just as one past
    // the end does.
    if (!tapPasses() || !arrResourceMenus_ ||
        static_cast<unsigned>(sender.tag()) >= arrResourceMenus_->size()) {
        return;
    }
    const auto menu = (*arrResourceMenus_)[static_cast<std::size_t>(sender.tag())];
    const auto model = modelBookStudy();
    const bool wordList = model && model->currentModuleUnit() == "WORD LIST";
    arrActions_.clear();
    for (const auto& entry : menu->item) {
        if (entry->action == "PopInput" || (wordList && entry->action == "Recite")) {
            continue;
        }
        arrActions_.push_back(entry);
    }
    // When the filter leaves nothing, as for a "WORD LIST" menu holding just "Recite", the tap
    // opens no menu.
    if (!arrActions_.empty()) {
        showMenu(sender);
    }
}

void MenuLayer::showMenu(const ui::Button& sender) {
    std::vector<std::shared_ptr<PopupMenuItem>> items;
    std::vector<std::string> voiceModes;
    for (const auto& entry : arrActions_) {
        // The title is written back, so the page's record shows it from now on.
        entry->name = getActionNameWithStr(entry->name);
        auto item = PopupMenuItem::menuItem_image_target_action(
            entry->name, nullptr, weak_from_this(), [](PopupMenuItem& chosen) { actionPlay(chosen); });
        item->setUserInfo(entry);
        items.push_back(std::move(item));
        if (isVoiceAction(entry->action)) {
            voiceModes.push_back(getActionNameWithStr(entry->name));
        }
    }
    // Runs for a menu without voice entries too, then with an empty list.
    VoiceSettings::sharedSettings()->setActions(std::move(voiceModes));
    PopupMenu::showMenuInView_fromRect_menuItems(parentView(), sender.frame(), std::move(items));
}

void MenuLayer::actionPlay(const PopupMenuItem& sender) {
    // The cast has to name exactly the type showMenu stored; for another type, or nothing stored,
    // it gives null and the choice is ignored.
    const auto* held = std::any_cast<std::shared_ptr<ModelContentMenuAction>>(&sender.userInfo());
    if (!held || !*held) {
        return;
    }
    const auto& entry = *held;
    const std::string path = entry->filePath.value_or("");
    auto& center = NotificationCenter::defaultCenter();
    if (entry->action == "PlayAudio") {
        center.post(kNotifPlayAudio, path);
    } else if (entry->action == "PlayFlash" && entry->name == "看动画") {
        center.post(kNotifPlayVideo, path);
    } else if (entry->action == "PlayFlash" && entry->name == "导教") {
        center.post(kNotifTeachGuide, path);
    } else if (entry->action == "ShowText") {
        center.post(kNotifPlayShowtext, path);
    } else if (isVoiceAction(entry->action)) {
        // Voice entries are posted whole, where the other kinds post just the path.
        center.post(kNotifVoiceEval, entry);
    }
}

}  // namespace parlivo
