/*
 * Drives the download manager through pausing and resuming everything, and checks what becomes of
 * each row, resume file and folder. Rows are seeded straight into the store, the manager is
 * called, and waitForIdle lets its work finish before rows, files, requests, notifications and
 * alerts are examined. The flag behind isShowTipsOfUseWWan links the two halves: a pause that
 * leaves something interrupted sets it, and resuming on mobile data uses it up by asking the user
 * once. Module rows are announced by a notification carrying their identity.
 */
#include <filesystem>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "platform/net/ReachabilityMonitor.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/packages/DownloadTest.h"
#include "tests/support/screens/Alerts.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

class PauseAndResumeAllTest : public DownloadTest {
  protected:
    static void seedModule(const std::string& code, std::int64_t state) {
        // The module name is fixed as M1 here and in moduleState, so both build the same identity;
        // change one and the lookup finds no row.
        const std::string identity = "module__" + code + "__M1";
        Util_RecordOfKindsDownload::insertRecordOfDownloadWithResouce_identity("u", identity);
        Util_RecordOfKindsDownload::updateRecordOfModulePath_moduleName(code, "M1");
        Util_RecordOfKindsDownload::updateRecordOfDownloadState_state(identity, state);
    }
    static std::optional<std::int64_t> moduleState(const std::string& code) {
        const auto row =
            Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity("module__" + code + "__M1");
        // A missing row gives nullopt, which keeps a deleted row apart from every stored state.
        return row ? std::optional(row->downloadState()) : std::nullopt;
    }
    static std::vector<std::string> objects(const NotificationSpy& spy) {
        std::vector<std::string> names;
        for (const auto& post : spy.posts()) {
            const auto* object = post.objectAs<std::string>();
            names.push_back(object ? *object : "<none>");
        }
        return names;
    }
};

TEST_F(PauseAndResumeAllTest, WithNoTransferRunningEveryBookRowIsSettled) {
    struct Case {
        const char* code;
        std::int64_t state;
        bool resumeFile, folder;
        std::optional<std::int64_t> after;  // none: deleted
        bool resumeFileAfter;
    };
    const Case cases[] = {
        {"A", DownloadTaskStatePrepare, false, false, DownloadTaskStateResume, false},
        {"B", DownloadTaskStateDuring, true, false, DownloadTaskStateResume,
         true},  // what it can resend stays
        {"C", DownloadTaskStateResume, false, false, DownloadTaskStateResume, false},
        {"D", DownloadTaskStateEnding, true, false, DownloadTaskStateFailed, false},
        {"E", DownloadTaskStateDeletePending, true, false, std::nullopt, false},  // deleted as the user asked
        {"F", DownloadTaskStatePause, true, false, DownloadTaskStatePause, true},
        {"G", DownloadTaskStateFailed, false, false, DownloadTaskStateFailed, false},
        {"H", DownloadTaskStateCleared, false, false, DownloadTaskStateCleared, false},
        {"I", DownloadTaskStateDuring, true, true, std::nullopt, true},
    };
    for (const auto& c : cases) {
        seedDownload(c.code, c.state, packageUrl(c.code));
        if (c.resumeFile) {
            seedResumeFile(c.code, packageUrl(c.code), std::string(100, 'z'), 50);
        }
        if (c.folder) {
            seedBookFolder(c.code);
        }
    }
    seedModule("M", DownloadTaskStateDuring);
    manager()->pauseAllDownloadTask();
    ASSERT_TRUE(waitForIdle());
    for (const auto& c : cases) {
        EXPECT_EQ(stateOf(c.code), c.after) << c.code;
        EXPECT_EQ(exists(tempOf(c.code)), c.resumeFileAfter) << c.code;
    }
    // The module row stays in During although book rows in that state were changed: the settling
    // covers book rows only.
    EXPECT_EQ(moduleState("M"), DownloadTaskStateDuring);
    EXPECT_TRUE(manager()->isShowTipsOfUseWWan());
    EXPECT_TRUE(exists(folderOf("I")));

    // Nothing left to interrupt: resuming on mobile data will not ask.
    manager()->pauseAllDownloadTask();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(manager()->isShowTipsOfUseWWan());  // A, B and C are still interrupted
    // A, B and C are the only book rows left in Resume. Once they are in Pause nothing counts as
    // interrupted, and the next pause clears the flag.
    for (const char* code : {"A", "B", "C"}) {
        Util_RecordOfKindsDownload::updateRecordOfDownloadState_state(std::string("book_") + code,
                                                                      DownloadTaskStatePause);
    }
    manager()->pauseAllDownloadTask();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(manager()->isShowTipsOfUseWWan());
}

TEST_F(PauseAndResumeAllTest, ARunningTransferIsInterruptedWithItsResumeDataAndGoesOnOverWiFi) {
    addBookRow("id-A", "A", "M1");
    addBookRow("id-B", "B", "M1");
    ReplyGate gate;
    const std::string content = bookZip("A");
    serveBook("A", gate.holdBodyAfter(Reply::file(content), 2000));
    manager()->requestDownloadTheBookUrl_model("A", 1);
    // The gate lets 2000 bytes of the body through and holds the rest. Pausing before all of them
    // are reported could leave a shorter part, and the Range checked below would start elsewhere.
    ASSERT_TRUE(eventually([&] {
        const auto progress = delegate->lastProgress();
        return progress && progress->completedUnitCount == 2000;
    }));
    seedDownload("B", DownloadTaskStateDuring, packageUrl("B"));  // its transfer is gone

    manager()->pauseAllDownloadTask();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(stateOf("A"), DownloadTaskStateResume);
    EXPECT_TRUE(exists(tempOf("A")));
    EXPECT_EQ(stateOf("B"), DownloadTaskStateDuring);  // other transfers were running
    EXPECT_TRUE(manager()->isShowTipsOfUseWWan());

    gate.open();
    serveBook("B");
    // Takes up the During row that has no transfer as well as the one in Resume: in the end both
    // rows are gone and both folders are filled.
    manager()->checkOnlineStateToResume();
    ASSERT_TRUE(waitForIdle());
    // The bytes already held are 0 to 1999, so the request has to start at 2000.
    EXPECT_EQ(server.lastRequest(packagePath("A"))->header("Range"), "bytes=2000-");
    EXPECT_FALSE(row("A"));
    EXPECT_FALSE(row("B"));
    EXPECT_FALSE(fs::is_empty(folderOf("A")));
    EXPECT_FALSE(fs::is_empty(folderOf("B")));
}

TEST_F(PauseAndResumeAllTest, ResumingAllByTheNetworkState) {
    const NotificationSpy modules(V3_BooksOfDownloadManager::kResumeModuleNotification);
    // An unknown status is treated like no network: the row stays in Resume and waits.
    for (const int none : {ReachabilityMonitor::kUnknown, ReachabilityMonitor::kNotReachable}) {
        ReachabilityMonitor::shared().setStatus(none);
        seedDownload("A", DownloadTaskStateResume, packageUrl("A"));
        manager()->checkOnlineStateToResume();
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(stateOf("A"), DownloadTaskStateResume);
    }
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
    serveBook("A");
    serveBook("C");
    // Resuming everything passes over a row in Pause, so B must still be in that state after A and
    // C have finished.
    seedDownload("B", DownloadTaskStatePause, packageUrl("B"));
    seedDownload("C", DownloadTaskStateEnding, packageUrl("C"));
    seedModule("M", DownloadTaskStateResume);
    manager()->checkOnlineStateToResume();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(row("A"));
    EXPECT_EQ(stateOf("B"), DownloadTaskStatePause);
    EXPECT_FALSE(row("C"));  // loaded again, then unpacked
    EXPECT_EQ(server.requestsTo(packagePath("C")).size(), 1u);
    EXPECT_EQ(objects(modules), std::vector<std::string>{"module__M__M1"});
    EXPECT_EQ(alertsShown(), 0U);
    // On WiFi no question is asked, so the flag is not used up.
    EXPECT_TRUE(manager()->isShowTipsOfUseWWan());
}

TEST_F(PauseAndResumeAllTest, MobileDataResumesOnlyWithConsentAskedOnce) {
    const NotificationSpy cancelled(V3_BooksOfDownloadManager::kCancelResumeNotification);
    const NotificationSpy modules(V3_BooksOfDownloadManager::kResumeModuleNotification);
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWWAN);
    for (const char* code : {"A", "B", "C"}) {
        serveBook(code);
    }
    seedDownload("A", DownloadTaskStateResume, packageUrl("A"));
    seedDownload("B", DownloadTaskStateResume, packageUrl("B"));
    seedDownload("C", DownloadTaskStateEnding, packageUrl("C"));
    seedModule("M", DownloadTaskStateResume);

    // The flag is what makes the next resume ask. It is already down while the alert is still on
    // screen, before any answer, so one interruption leads to one question.
    manager()->setIsShowTipsOfUseWWan(true);
    manager()->checkOnlineStateToResume();
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(alertsShown(), 1u);
    EXPECT_EQ(alertTitle(), "未连接到wifi网络，是否使用流量下载");
    EXPECT_FALSE(manager()->isShowTipsOfUseWWan());
    EXPECT_TRUE(server.requestsTo(packagePath("A")).empty()) << "nothing resumes before the answer";
    pressAlertButton("取消");
    ASSERT_TRUE(waitForIdle());
    // Refusing posts one notification for each of the three book rows and a last one without a
    // string object, four in all. The module is not among them, and the rows keep their states, so
    // a later consent can still take them up.
    EXPECT_EQ(objects(cancelled), (std::vector<std::string>{"book_A", "book_B", "book_C", "<none>"}));
    EXPECT_EQ(stateOf("A"), DownloadTaskStateResume);
    EXPECT_EQ(stateOf("C"), DownloadTaskStateEnding);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(modules.count(), 0);

    // The first question used up the flag; without setting it again the resume would go ahead
    // unasked, as the end of this test shows.
    manager()->setIsShowTipsOfUseWWan(true);
    manager()->checkOnlineStateToResume();
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(alertsShown(), 1u);
    pressAlertButton("确认下载");
    ASSERT_TRUE(waitForIdle());
    for (const char* code : {"A", "B", "C"}) {
        EXPECT_FALSE(row(code)) << code;
        EXPECT_FALSE(fs::is_empty(folderOf(code))) << code;
    }
    EXPECT_EQ(objects(modules), std::vector<std::string>{"module__M__M1"});
    // Still the four posts from the refusal: consenting adds none.
    EXPECT_EQ(cancelled.count(), 4);

    // Nothing was interrupted since: no prompt.
    seedDownload("A", DownloadTaskStateResume, packageUrl("A"));
    // The folder is left from the download above. With it in place A would look already unpacked,
    // and the missing row would prove little.
    fs::remove_all(folderOf("A"));
    manager()->checkOnlineStateToResume();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(alertsShown(), 0U);
    EXPECT_FALSE(row("A"));
}

}  // namespace
}  // namespace parlivo::testing
