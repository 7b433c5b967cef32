// The screens that page menu items open over the study screen: the video, the teaching guide
// and voice evaluation.
#include <string>

#include <spdlog/spdlog.h>

#include "foundation/BaseNavigationController.h"
#include "foundation/views/UIColorHex.h"
#include "platform/media/VideoPlayer.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/SideDrawer.h"
#include "study/BookStudyController.h"
#include "study/TeachGuideViewController.h"
#include "study/VideoPlayerViewController.h"
#include "voice/VoiceEvalViewController.h"
#include "voice/VoiceSettingsViewController.h"

namespace parlivo {
namespace {

// The mask of every opening gesture and of every closing gesture of the drawer.
constexpr unsigned kOpenDrawerGestures = 30;
constexpr unsigned kCloseDrawerGestures = 254;

}  // namespace

// Plays in a full-screen player, started once the player is on show; the sounds already
// playing are left alone.
void BookStudyController::playVideo(const Notification& notification) {
    const auto* path = notification.objectAs<std::string>();
    if (!path) {
        return;
    }
    requests().onMain([this, source = *path] {
        // A menu item chosen just before the screen was left plays nothing.
        if (!isAppearing()) {
            return;
        }
        const auto copy = copyForPlaying(source, "playVideo.mov");
        if (!copy) {
            return;
        }
        const auto player = VideoPlayer::playerWithURL("file://" + *copy);
        const auto video = std::make_shared<VideoPlayerViewController>();
        video->setPlayer(player);
        presentViewController_animated_completion(video, true, [player] { player->play(); });
    });
}

void BookStudyController::gotoTeachGuide(const Notification& notification) {
    const auto* path = notification.objectAs<std::string>();
    if (!path) {
        return;
    }
    // The PDF reader's process counts the pages off the main thread, for as long as a large
    // guide takes: the screen answers meanwhile, and one that has gone gets nothing.
    PdfDocument::openInBackground(
        *path, requests().callback([this, path = *path](const std::shared_ptr<PdfDocument>& document,
                                                        const std::string& refusal) {
            // A guide counted once the user has left the screen opens nothing.
            if (!isAppearing()) {
                return;
            }
            const auto guide = PdfViewer::viewerWithDocument<TeachGuideViewController>(document);
            if (guide) {
                if (navigationController()) {
                    navigationController()->pushViewController_animated(guide, true);
                }
                return;
            }
            // A file that cannot be shown opens nothing and says why in the log; what is not the
            // file's fault is said to the user as well.
            spdlog::warn("the teaching guide {} is not shown: {}", path, refusal);
            if (refusal == PdfDocument::kIncomplete || refusal == PdfDocument::kNotNow) {
                requests().toast(refusal);
            }
        }));
}

// The evaluation screen in the centre of a drawer whose right side holds the settings; the
// dialogue mode opens without animation.
void BookStudyController::gotoVoiceEval(const Notification& notification) {
    const auto* action = notification.objectAs<std::shared_ptr<ModelContentMenuAction>>();
    if (!action || !*action) {
        return;
    }
    const auto evaluation = std::make_shared<VoiceEvalViewController>();
    evaluation->setAction(**action);
    const auto settings = std::make_shared<VoiceSettingsViewController>();
    const auto drawer = std::make_shared<SideDrawer>(
        BaseNavigationController::withRootViewController<BaseNavigationController>(evaluation),
        BaseNavigationController::withRootViewController<BaseNavigationController>(settings));
    drawer->view()->setBackgroundColor(UIColorHex::colorMainBg());
    const double width = ui::Screen::mainScreen().bounds().size.width;
    drawer->setMaximumRightDrawerWidth(width - width * 120 / 768);
    drawer->setOpenDrawerGestureModeMask(kOpenDrawerGestures);
    drawer->setCloseDrawerGestureModeMask(kCloseDrawerGestures);
    presentViewController_animated_completion(drawer, (*action)->name != "对话");
}

}  // namespace parlivo
