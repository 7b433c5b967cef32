#include "voice/VoiceEvalViewController.h"

#include "foundation/views/UIColorHex.h"
#include "platform/widgets/SideDrawer.h"
#include "records/Analytics.h"
#include "records/LearningRecordType.h"

namespace parlivo {
namespace {

// The drawer container this screen sits in (through its navigation controller), or null.
std::shared_ptr<SideDrawer> drawerOf(const ui::ViewController& screen) {
    for (auto parent = screen.parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto drawer = std::dynamic_pointer_cast<SideDrawer>(parent)) {
            return drawer;
        }
    }
    return nullptr;
}

}  // namespace

void VoiceEvalViewController::setAction(const ModelContentMenuAction& action) {
    action_ = action;
    setTitle(action_.name);
}

void VoiceEvalViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderNavBar();
    setLeftStandardImgButton_selectImg_withSel("nav_back", "", [this] { backAction(); });
    setRightStanderImgButton_selectImg_withSel("seting", "", [this] { toggleRightSide(); });
    view()->setBackgroundColor(UIColorHex::colorWithHexString("fbfbfb"));
}

void VoiceEvalViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Analytics::sharedInstance()->beginTrackEvent(LearningRecordTypeVoiceEvaluation);
}

void VoiceEvalViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::sharedInstance()->endTrackEvent(LearningRecordTypeVoiceEvaluation);
}

void VoiceEvalViewController::toggleRightSide() {
    if (const auto drawer = drawerOf(*this)) {
        drawer->toggleRightDrawerAnimated(true);
    }
}

void VoiceEvalViewController::backAction() {
    if (const auto drawer = drawerOf(*this)) {
        drawer->dismissViewControllerAnimated_completion(true);
    }
}

}  // namespace parlivo
