// The application delegate's reactions to the life cycle: downloads paused and resumed, the
// icon badge, the learning-record upload, the two parked timers and the push token.

#include <spdlog/spdlog.h>

#include "api/NetworkService.h"
#include "app/AppDelegate.h"
#include "download/engine/NetWorkServiceOfDownload.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "foundation/text/UtilMethod.h"
#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Application.h"
#include "records/LearningRecordUploadSnapshot.h"
#include "records/LocalLearningRecordDao.h"

namespace parlivo {

namespace {

// Compared with a strict greater-than in checkIsCanUploadToday: at 22:59 the hour is 22 and the
// test fails, at 23:00 it is 23 and passes, so the window for today's rows is the last hour of the
// day.
constexpr int kLastUploadHourBefore = 22;

}  // namespace

void AppDelegate::applicationWillResignActive() {}

void AppDelegate::applicationDidEnterBackground() {
    auto& application = ui::Application::sharedApplication();
    application.setApplicationIconBadgeNumber(ImClient::instance()->conversationService()->allUnreadCount());
    batchDownloadStateChanged(0);
    NotificationCenter::defaultCenter().post("notif_download_module_pause");

    // One identifier shared by the expiration handler and the follow-up: whichever comes first
    // ends the task, and the other finds it invalid.
    auto task = std::make_shared<ui::Application::TaskIdentifier>(ui::Application::kBackgroundTaskInvalid);
    auto endTask = [task] {
        if (*task != ui::Application::kBackgroundTaskInvalid) {
            ui::Application::sharedApplication().endBackgroundTask(*task);
            *task = ui::Application::kBackgroundTaskInvalid;
        }
    };
    *task = application.beginBackgroundTaskWithExpirationHandler(endTask);
    // The trip through the global queue does no work of its own. It brings endTask back to the
    // main thread in a later turn, after this method has stored the identifier that endTask reads.
    DispatchQueue::global()->async([endTask] { DispatchQueue::main()->async(endTask); });

    if (timer_) {
        timer_->setFireDate(kDistantPast);
    }
}

void AppDelegate::applicationWillEnterForeground() {
    batchDownloadStateChanged(1);
}

void AppDelegate::applicationDidBecomeActive() {
    // Either timer may be null, so each is tested. A fire date in the distant future parks a timer
    // without ending it, and a later setFireDate can make it due again.
    for (const auto& timer : {timer_, uploadRecordtimer_}) {
        if (timer) {
            timer->setFireDate(kDistantFuture);
        }
    }
    // This catch-up passes false, so today's rows stay out of it; they are left to
    // checkAndUploadLearningRecord. No completion is needed here, and the upload accepts a null
    // one.
    if (LocalLearningRecordDao::checkIsHasNeedToUploadLearningRecord()) {
        uploadLearningRecordWithisToday_withBack(false, nullptr);
    }
}

void AppDelegate::applicationWillTerminate() {
    batchDownloadStateChanged(0);
}

// The download managers are called before the notices go out, so listeners hear of a change that
// has already been asked for. Pausing addresses two services, the general one and the book
// manager, while resuming goes through the book manager.
void AppDelegate::batchDownloadStateChanged(std::uint64_t state) {
    auto& center = NotificationCenter::defaultCenter();
    if (state == 1) {
        V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->checkOnlineStateToResume();
        center.post("becomeUpdateAllDownload");
        center.post("becomeUpdateAllDownloadUnit");
    } else if (state == 0) {
        NetWorkServiceOfDownload::sharedNetworkServiceOfDownload()->pauseAllDownlaodProgress();
        V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->pauseAllDownloadTask();
        center.post("becomeUpdateAllDownloadUnitResignActive");
    }
}

void AppDelegate::uploadLearningRecordWithisToday_withBack(bool isToday, std::function<void(bool)> back) {
    // One wrapper serves both the answer and the failure path, so the caller hears back either
    // way, and a null completion is skipped instead of being called.
    auto callBack = [back = std::move(back)] {
        if (back) {
            back(true);
        }
    };
    // Taken where the upload text is written (same turn of the main thread, where study time
    // is recorded), so it names exactly the rows and intervals that are sent.
    const auto sent = LearningRecordUploadSnapshot::take(isToday);
    NetworkService::requestClassOfUploadLearningRecordsWithIsContainsToday_withSuccess_failure(
        isToday,
        [sent, callBack](const PlainReply& refusal) {
            // An empty refusal means the server took the rows. After a refusal or a failed request
            // nothing is marked, so the same rows remain unsent and can go with a later upload.
            if (!refusal) {
                sent.markSent();
            }
            callBack();
        },
        [callBack](const std::optional<HttpError>&) { callBack(); });
}

bool AppDelegate::checkIsCanUploadToday() const {
    const std::string today =
        UtilMethod::getTimeStrWithFormatter_withDate("yyyy-MM-dd", Clock::currentTime());
    // A missing date and the literal text "null" both become an empty string, which never equals
    // today's date, so they count as no upload yet.
    const std::string last = uploadRecordOfDate_ && *uploadRecordOfDate_ != "null"
                                 ? text::trimmed(*uploadRecordOfDate_)
                                 : std::string();
    if (last == today) {
        return false;
    }
    return Calendar::current().components(Clock::currentTime()).hour > kLastUploadHourBefore;
}

void AppDelegate::checkAndUploadLearningRecord() {
    if (!checkIsCanUploadToday()) {
        return;
    }
    // The date is stored when the request ends, not when it starts, and from then on
    // checkIsCanUploadToday answers false for the rest of that day. The callback holds the
    // delegate weakly, so a pending upload does not extend its life.
    uploadLearningRecordWithisToday_withBack(
        true, weakCallback(weak_from_this(), [this](bool) {
            setUploadRecordOfDate(
                UtilMethod::getTimeStrWithFormatter_withDate("yyyy-MM-dd", Clock::currentTime()));
        }));
}

void AppDelegate::startListen(Timer& timer) {
    // The percentage is atomic because the unpacking queue writes it. Below 100 the timer is left
    // as it is; at 100 it is parked, as there is no more progress to follow.
    if (dictUnzipPercentage_ >= 100) {
        timer.setFireDate(kDistantFuture);
    }
}

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(const Data& deviceToken) {
    ImClient::instance()->updatePushToken(deviceToken);
}

void AppDelegate::application_didReceiveRemoteNotification(const Value& userInfo) {
    spdlog::info("receive remote notification:  {}", userInfo.dump());
}

void AppDelegate::application_didFailToRegisterForRemoteNotificationsWithError(const std::string& error) {
    spdlog::error("fail to get apns token :{}", error);
}

}  // namespace parlivo
