/*
 * Checks how the app delegate uploads learning records and what it does with its timer, badge and
 * background task as the app changes state. The upload tests add unsent rows, answer the upload
 * path with a chosen reply and then read the uploaded flags from the database, because those flags
 * decide what is sent again. The timer tests read its fire date: at or beyond kDistantFuture it is
 * parked, before that it is active.
 */
#include "foundation/text/UtilMethod.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "records/ModelLearningRecord.h"
#include "tests/app/AppDelegateTestSupport.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {
namespace {

constexpr const char* kUploadPath = "/api/v3/leaningRecord/uploadLeaningRecord.do";

class AppDelegateLifeCycleTest : public AppLaunchTest {
  protected:
    static void addRecord(const std::string& date, double interval) {
        ModelLearningRecord row;
        row.setUserId(1001);
        row.setLearningDate(date);
        row.setType(0);
        row.setInterval(interval);
        row.setUploaded(false);
        row.insert();
    }
    static std::string today() {
        return UtilMethod::getTimeStrWithFormatter_withDate("", Clock::currentTime());
    }

    // The map has one entry per date, and a second row for a date would hide the first, so the
    // tests add one row per date.
    static std::map<std::string, bool> uploadedByDate() {
        std::map<std::string, bool> uploaded;
        for (const auto& row : ModelLearningRecord::all()) {
            uploaded[row->learningDate()] = row->uploaded();
        }
        return uploaded;
    }

    // Runs the upload and waits for its completion.
    void upload(AppDelegate& delegate, bool isToday, const std::function<void()>& whileInFlight = nullptr) {
        bool done = false;
        // The completion is expected to pass true even for a refused or failed upload, so its
        // result says nothing about acceptance; the tests look at the rows for that.
        delegate.uploadLearningRecordWithisToday_withBack(isToday, [&](bool result) {
            EXPECT_TRUE(result);
            done = true;
        });
        if (whileInFlight) {
            whileInFlight();
        }
        // The callback writes to a local variable by reference, so the helper must wait for it
        // before returning.
        ASSERT_TRUE(eventually([&] { return done; }));
    }
};

TEST_F(AppDelegateLifeCycleTest, AnAcceptedUploadMarksOnlyTheRowsAsTheyWereSent) {
    const auto delegate = launch();
    DBInit::dbInit();
    addRecord("2026-03-01", 120);
    addRecord(today(), 30);
    server.on("POST", kUploadPath, Reply::envelope(true, nullptr));

    // Today's row grows while the request is in flight: that time was not sent.
    upload(*delegate, true, [] {
        const auto row = ModelLearningRecord::selectByProperty_propertyValue("learningDate", today()).at(0);
        row->updateByProperty_propertyValue("interval", 95.0);
    });
    // Today's row was sent with 30 and then grew to 95. Marking it uploaded would lose the added
    // 65, so it stays unsent, while the unchanged row of the earlier day is marked.
    EXPECT_EQ(uploadedByDate(), (std::map<std::string, bool>{{"2026-03-01", true}, {today(), false}}));
    const std::string sent = *server.lastRequest(kUploadPath)->formValue("json");
    EXPECT_NE(sent.find("2026-03-01"), std::string::npos);
}

TEST_F(AppDelegateLifeCycleTest, ARefusedOrFailedUploadMarksNothing) {
    const auto delegate = launch();
    DBInit::dbInit();
    addRecord("2026-03-01", 120);
    // Covers a refusal without a message, one with a message and an HTTP error. The same row
    // serves all three rounds because it must still be unsent after each.
    for (const auto& reply :
         {Reply::envelope(false, ""), Reply::envelope(false, "服务器繁忙"), Reply::withStatus(500)}) {
        server.on("POST", kUploadPath, reply);
        upload(*delegate, false);
        EXPECT_EQ(uploadedByDate(), (std::map<std::string, bool>{{"2026-03-01", false}}));
    }
}

TEST_F(AppDelegateLifeCycleTest, BecomingActiveSendsOnlyEarlierDays) {
    const auto delegate = launch();
    DBInit::dbInit();
    server.on("POST", kUploadPath, Reply::envelope(true, nullptr));
    addRecord(today(), 30);
    delegate->applicationDidBecomeActive();
    ASSERT_TRUE(waitForIdle());
    // With only today's row unsent there is nothing to send, so not even an empty request goes
    // out.
    EXPECT_TRUE(server.requestsTo(kUploadPath).empty());

    addRecord("2026-03-01", 120);
    delegate->applicationDidBecomeActive();
    ASSERT_TRUE(eventually([] { return uploadedByDate()["2026-03-01"]; }));
    // The accepted upload must not mark today's row along with the earlier one.
    EXPECT_FALSE(uploadedByDate()[today()]);
}

TEST_F(AppDelegateLifeCycleTest, TheLateUploadCheckOpensAtElevenOnceADay) {
    const auto delegate = launch();
    // The test day starts at 10:00 in Shanghai.
    clock().advance(12 * 3600 + 59 * 60);  // 22:59
    EXPECT_FALSE(delegate->checkIsCanUploadToday());
    clock().advance(60);  // 23:00
    EXPECT_TRUE(delegate->checkIsCanUploadToday());
    // The stored date still matches today despite the space and line break around it, so the check
    // closes. The text "null" further down counts as no upload yet.
    delegate->setUploadRecordOfDate(" " + today() + "\n");
    EXPECT_FALSE(delegate->checkIsCanUploadToday());
    delegate->setUploadRecordOfDate("null");
    EXPECT_TRUE(delegate->checkIsCanUploadToday());
}

TEST_F(AppDelegateLifeCycleTest, TheBackgroundSetsTheBadgeAndEndsItsTaskAndTheForegroundParksTheTimer) {
    storePreviousRun();
    server.on("GET", apiPath("user/login.do"), Reply::envelope(true, {{"userId", 1001}, {"token", "t"}}));
    const auto delegate = launch();
    ASSERT_TRUE(eventually([] { return ImClient::instance()->loginService()->isLogined(); }));
    // These 5 unread messages are the source of the badge number below; the login is awaited
    // first.
    ImLocalService::shared()->setRecentSessionUnreadCount("im1001", ImSession{"im2002", ImSessionType::P2P},
                                                          5);
    waitForIdle();

    auto& application = ui::Application::sharedApplication();
    // The spy must exist before the app enters the background, or the notification would be
    // missed.
    const NotificationSpy paused("notif_download_module_pause");
    application.enterBackground();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 5);
    EXPECT_EQ(paused.count(), 1);
    EXPECT_LT(delegate->timer()->fireDate(), kDistantFuture);
    // The background task may end later than enterBackground returns, so this is polled.
    ASSERT_TRUE(eventually([&] { return application.backgroundTasks().empty(); }));

    application.enterForeground();
    EXPECT_GE(delegate->timer()->fireDate(), kDistantFuture);
}

TEST_F(AppDelegateLifeCycleTest, TheUnzipWatchParksItselfOnceTheDictionaryIsUnpacked) {
    const auto delegate = launch();
    // Starts from a date in the past, so the timer is certainly not parked. Firing at 40 percent
    // must leave it active, and firing at 100 must park it.
    delegate->timer()->setFireDate(kDistantPast);
    delegate->setDictUnzipPercentage(40);
    delegate->timer()->fire();
    EXPECT_LT(delegate->timer()->fireDate(), kDistantFuture);
    delegate->setDictUnzipPercentage(100);
    delegate->timer()->fire();
    EXPECT_GE(delegate->timer()->fireDate(), kDistantFuture);
}

}  // namespace
}  // namespace parlivo::testing
