/*
 * Brackets the player's time on screen with a begin and an end event of the same record type, so
 * the two hooks must stay paired.
 */
#include "study/VideoPlayerViewController.h"

#include "records/Analytics.h"
#include "records/LearningRecordType.h"

namespace parlivo {

void VideoPlayerViewController::viewDidAppear(bool animated) {
    VideoPlayerScreen::viewDidAppear(animated);
    Analytics::sharedInstance()->beginTrackEvent(LearningRecordTypeVideo);
}

void VideoPlayerViewController::viewWillDisappear(bool animated) {
    VideoPlayerScreen::viewWillDisappear(animated);
    Analytics::sharedInstance()->endTrackEvent(LearningRecordTypeVideo);
}

}  // namespace parlivo
