/*
 * Exercises the class notice list and the new-notice screen opened from it, for teachers and
 * students, against canned server replies. The fixture signs in a teacher, picks class 4 and
 * serves three notices; a test that needs something else registers its replies before it opens the
 * screen. Reading goes page by page through the list endpoint, while sending and deleting have
 * endpoints of their own, whose replies decide whether the list changes. The helpers act on the
 * screen opened last, and they wait for idle because rows and tips come only after a reply.
 */
#include "classes/ClassOfNoticeController.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/ClassOfCreateNoticeController.h"
#include "classes/ClassTabBarController.h"
#include "fixtures/replies/ClassNoticeReplies.h"
#include "fixtures/replies/ClassReplies.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using endpoint::kNoticeList;
using endpoint::kRemoveNotice;
using endpoint::kSendNotice;
using ::testing::ElementsAre;
using ::testing::Not;

class ClassOfNoticeControllerTest : public ScreenTest {
  protected:
    // The class is put on the shared tab bar before any screen opens; the classId of 4 that the
    // tests expect in the forms comes from there. Tests that need a student sign in again
    // afterwards.
    void SetUp() override {
        ScreenTest::SetUp();
        ClassReplies::signIn(2001, ClassReplies::kTeacherRole);
        ClassTabBarController::sharedClassTabBar()->setModelOfClass(
            ModelClass::fromDictionary(ClassReplies::classObject(4, "一年级(1)班")));
        serveNotices(3);
    }

    // Each call sets new replies for the list endpoint, so a test can change what the server holds
    // while the screen is open. The map names pages to be answered differently: {{2, reply}} with
    // a total of 25 serves page 1 normally and answers page 2 with that reply.
    void serveNotices(int total, std::map<int, Reply> failing = {}) {
        server.on("POST", apiPath(kNoticeList), ClassNoticeReplies::noticeList(total, std::move(failing)));
    }

    // Builds a new screen in a new navigation stack on each call and returns once page one has
    // been dealt with. Loops over cases rely on this to start without rows or page numbers left
    // from the case before.
    std::shared_ptr<ClassOfNoticeController> open() {
        notices_ = std::make_shared<ClassOfNoticeController>();
        navigation_ = showInNavigation(notices_);
        waitForIdle();
        return notices_;
    }
    std::shared_ptr<ui::View> table() const { return notices_->view_notice()->tableView(); }
    // A teacher's tap on the notice's row, then the choice on the sheet.
    void choose(const std::string& content, const std::string& choice) {
        // The row is reached through its text label, so this works only for a notice whose text is
        // on screen.
        driver.tap(driver.find(content)->superview());
        pressAlertButton(choice);
        waitForIdle();
    }
    // Two alerts follow each other: the sheet with the choices, then the question whether to
    // delete. Only the second answer sends the request.
    void deleteNotice(const std::string& content) {
        choose(content, "删除通知");
        pressAlertButton("确定");
        waitForIdle();
    }
    // Opens the new-notice screen with "+", types and sends.
    void send(const std::string& text) {
        // Needs a teacher to be signed in, since a student's screen has no right bar item to tap.
        driver.tap(notices_->navigationItem()->rightBarButtonItem()->customView());
        waitForIdle();
        driver.typeInto(createScreen()->txt_content(), text);
        driver.tap("发送");
        waitForIdle();
    }
    // Looked up afresh on each call, because a successful send takes this screen off the stack
    // again.
    std::shared_ptr<ClassOfCreateNoticeController> createScreen() const {
        return topScreen<ClassOfCreateNoticeController>(navigation_);
    }
    // Tips stay 2 s, covering what is under them.
    void letTipsGo() { driver.advanceClock(2); }
    // Shows how far the list has got: with 25 notices it ends in 通知10 after page one and 通知20
    // after page two.
    std::string lastContent() const {
        const auto& rows = notices_->arrayResource();
        return rows.empty() ? "" : rows.back()->content();
    }

    std::shared_ptr<ClassOfNoticeController> notices_;
    std::shared_ptr<BaseNavigationController> navigation_;
};

TEST_F(ClassOfNoticeControllerTest, PagesComeTenAtATimeUntilTheTotalOnPhoneAndTablet) {
    struct Case {
        int total;
        int pullUps;
        std::vector<std::string> pages;
        bool emptyPanel;
    };
    // With 25 notices, opening asks for page 1 and two pull-ups bring pages 2 and 3. The third
    // pull-up is one too many on purpose and must send nothing.
    const Case cases[] = {
        {0, 0, {"1"}, true},
        {10, 1, {"1"}, false},  // all in at once: the pull-up asks nothing
        {25, 3, {"1", "2", "3"}, false},
    };
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        useDevice(profile);
        for (const auto& c : cases) {
            SCOPED_TRACE("total " + std::to_string(c.total) +
                         (profile == ui::DeviceProfile::Phone ? " phone" : " tablet"));
            serveNotices(c.total);
            // The request log runs on through all the cases, so the pages are read from this mark
            // onwards.
            const auto before = requestsTo(kNoticeList);
            open();
            for (int n = 0; n < c.pullUps; ++n) {
                pullUp(table());
                waitForIdle();
            }
            EXPECT_EQ(pagesAsked(kNoticeList, before), c.pages);
            EXPECT_EQ(notices_->arrayResource().size(), static_cast<std::size_t>(c.total));
            EXPECT_EQ(notices_->total(), c.total);
            EXPECT_TRUE(notices_->view_notice()->loadMoreControl()->hasNoMoreData());
            EXPECT_EQ(driver.exists("还未发布通知"), c.emptyPanel);
            const auto sent = server.lastRequest(apiPath(kNoticeList));
            EXPECT_EQ(sent->formValue("classId"), "4");
            EXPECT_EQ(sent->formValue("rows"), "10");
            // The date fields must be left out of the form altogether, not sent empty.
            EXPECT_FALSE(sent->formValue("startDate"));
            EXPECT_FALSE(sent->formValue("endDate"));
        }
    }
    // The screen still open is the last case's, with all 25 rows loaded. The refresh brings back
    // ten of 25, so the end-of-list mark has to go, or no pull-up could reach the rest.
    pullDown(table());  // a refresh starts over: more may have come
    waitForIdle();
    EXPECT_FALSE(notices_->view_notice()->loadMoreControl()->hasNoMoreData());
}

TEST_F(ClassOfNoticeControllerTest, AFailedPageShowsNothingKeepsTheRowsAndIsAskedForAgain) {
    // A server error and both kinds of refusal are treated alike when a page fails: even the
    // message that comes with a refusal is not shown, unlike when sending or deleting.
    const std::pair<const char*, Reply> failures[] = {
        {"no answer", Reply::withStatus(500)},
        {"refused", Reply::envelope(false, "请稍后再试")},
        {"refused without a message", ClassReplies::refusalWithoutMessage()},
    };
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        serveNotices(25, {{2, reply}});
        const auto before = requestsTo(kNoticeList);
        open();
        pullUp(table());
        waitForIdle();
        EXPECT_FALSE(driver.existsKind("Hud"));
        EXPECT_EQ(lastContent(), "通知10");
        // The counter stays on the last page that arrived, so the next pull-up asks for 2 again
        // and not for 3.
        EXPECT_EQ(notices_->page(), 1);

        serveNotices(25);
        pullUp(table());
        waitForIdle();
        EXPECT_EQ(lastContent(), "通知20");
        EXPECT_EQ(pagesAsked(kNoticeList, before), (std::vector<std::string>{"1", "2", "2"}));
    }
}

TEST_F(ClassOfNoticeControllerTest, APageTwoOvertakenByARefreshIsDropped) {
    serveNotices(25);
    open();
    ReplyGate gate;
    // Counts the requests for page 2. The handler holds a share in it, so the counter lives as
    // long as the handler does.
    auto asked = std::make_shared<std::atomic<int>>(0);
    server.on("POST", apiPath(kNoticeList), [&gate, asked](const ReceivedRequest& request) {
        const int page = std::stoi(request.formValue("page").value_or("1"));
        // The page is tested first, so requests for page 1 leave the counter alone. fetch_add
        // gives the value before adding, which makes only the first page 2 the old one.
        const bool oldPageTwo = page == 2 && asked->fetch_add(1) == 0;
        const auto reply = ClassNoticeReplies::noticePage(page, 25, oldPageTwo ? "旧通知" : "新通知");
        // Only the old page 2 waits at the gate; the refresh's page 1 is answered at once and so
        // overtakes it.
        return oldPageTwo ? gate.hold(reply)(request) : reply;
    });
    pullUp(table());
    notices_->pullRefreshData();
    // The refreshed rows must be in before the gate opens, which makes the old reply certain to
    // come late. This polls for the rows instead of waiting for idle, as one reply is still held
    // back.
    ASSERT_TRUE(eventually([&] { return lastContent() == "新通知10"; }));
    gate.open();
    waitForIdle();
    EXPECT_EQ(notices_->arrayResource().size(), 10u);
    // Had the late page been added, the list would hold 20 rows and end in a 旧通知 row.
    EXPECT_EQ(lastContent(), "新通知10");
    EXPECT_EQ(notices_->page(), 1);
}

TEST_F(ClassOfNoticeControllerTest, AStudentOnlyReads) {
    ClassReplies::signIn(1001, ClassReplies::kStudentRole);
    serveNotices(0);
    open();
    // A student gets neither way to publish: no bar item here, and no button on the empty panel
    // below.
    EXPECT_FALSE(notices_->navigationItem()->rightBarButtonItem());
    EXPECT_THAT(driver.snapshot(), ShowsText("还未发布通知"));
    EXPECT_FALSE(driver.exists("发布通知"));

    serveNotices(3);
    open();
    // Tapped directly, without choose(), because no sheet may appear that could be answered.
    driver.tap(driver.find("通知2")->superview());
    EXPECT_EQ(alertsShown(), 0u);
}

TEST_F(ClassOfNoticeControllerTest, ATeacherPublishesFromTheEmptyListAndSeesTheNoticeListed) {
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        useDevice(profile);
        SCOPED_TRACE(profile == ui::DeviceProfile::Phone ? "phone" : "tablet");
        serveNotices(0);
        server.on("POST", apiPath(kSendNotice), Reply::envelope(true, nullptr));
        open();
        driver.tap("发布通知");
        waitForIdle();
        ASSERT_TRUE(createScreen());
        EXPECT_EQ(createScreen()->title(), "新建通知");
        EXPECT_EQ(createScreen()->txt_content()->frame().size.height,
                  profile == ui::DeviceProfile::Phone ? 250 : 400);
        EXPECT_THAT(driver.snapshot(), ShowsText("请输入通知内容(最多不超过300字)"));

        // The spaces in front and the line break at the end are there to be trimmed: the server
        // must receive just 明天春游.
        driver.typeInto(createScreen()->txt_content(), "  明天春游\n");
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("请输入通知内容(最多不超过300字)")));
        // The server's list grows before the send, so the reload that follows a successful send
        // finds the new notice. Set any later, the reload could still get the empty list.
        serveNotices(1);
        const auto before = requestsTo(kNoticeList);
        driver.tap("发送");
        waitForIdle();

        const auto sent = server.lastRequest(apiPath(kSendNotice));
        EXPECT_EQ(sent->formValue("classId"), "4");
        EXPECT_EQ(sent->formValue("content"), "明天春游");
        EXPECT_THAT(driver.snapshot(), ShowsText("发送成功"));
        EXPECT_EQ(navigation_->topViewController(), notices_);
        EXPECT_THAT(pagesAsked(kNoticeList, before), ElementsAre("1"));
        EXPECT_THAT(driver.snapshot(), ShowsText("通知1"));
        // The tip would otherwise still cover the screen when the tablet pass starts tapping.
        letTipsGo();
    }
}

TEST_F(ClassOfNoticeControllerTest, ANoticeIsSentAsTypedWhateverItsLengthAndABlankOneNot) {
    server.on("POST", apiPath(kSendNotice), Reply::envelope(true, nullptr));
    open();
    driver.tap(notices_->navigationItem()->rightBarButtonItem()->customView());
    waitForIdle();
    // The second text mixes a space, a line break, a tab and a full-width space; the last of these
    // has to count as blank too.
    for (const std::string blank : {"", " \n\t　"}) {
        driver.typeInto(createScreen()->txt_content(), blank);
        driver.tap("发送");
        waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText("请输入通知内容"));
        // The tip alone is not enough: nothing may have reached the server either.
        EXPECT_EQ(requestsTo(kSendNotice), 0u);
        letTipsGo();
    }
    // 301 characters is one more than the 300 the hint mentions. That number is not enforced: the
    // text must arrive whole, neither refused nor cut.
    std::string long301;
    // Appended one by one, because the character takes several bytes and cannot be passed as the
    // single char of std::string's fill constructor.
    for (int n = 0; n < 301; ++n) {
        long301 += "字";
    }
    driver.typeInto(createScreen()->txt_content(), long301);
    driver.tap("发送");
    waitForIdle();
    EXPECT_EQ(server.lastRequest(apiPath(kSendNotice))->formValue("content"), long301);
}

TEST_F(ClassOfNoticeControllerTest, ASecondSendWhileOneIsOnItsWayIsIgnored) {
    ReplyGate gate;
    // The held reply is a refusal, so the new-notice screen stays open afterwards and a further
    // try can be made from it.
    server.on("POST", apiPath(kSendNotice), gate.hold(ClassReplies::refusalWithoutMessage()));
    open();
    driver.tap(notices_->navigationItem()->rightBarButtonItem()->customView());
    waitForIdle();
    driver.typeInto(createScreen()->txt_content(), "带好水杯");
    driver.tap("发送");
    // The first send has to be at the server before the second tap; only then is one really on its
    // way.
    ASSERT_TRUE(eventually([&] { return requestsTo(kSendNotice) == 1; }));
    driver.tap("发送");
    gate.open();
    waitForIdle();
    EXPECT_EQ(requestsTo(kSendNotice), 1u);

    // Once the reply is in, the user may try again.
    server.on("POST", apiPath(kSendNotice), Reply::envelope(true, nullptr));
    driver.tap("发送");
    waitForIdle();
    EXPECT_EQ(requestsTo(kSendNotice), 2u);
    // A successful send closes the new-notice screen and leads back to the list.
    EXPECT_EQ(navigation_->topViewController(), notices_);
}

// Every action that sends: a refusal without a message, a refusal and no answer each show a
// failure tip and leave things as they were.
TEST_F(ClassOfNoticeControllerTest, AFailedSendOrDeleteShowsAFailureAndChangesNothing) {
    struct Case {
        const char* name;
        Reply reply;
        std::string tip;
    };
    // The tip depends on how the send failed: a refusal's own message is shown as it is, one
    // without a message gets a general text, and a missing answer gets a text that names the
    // action.
    const Case sendCases[] = {
        {"send refused without a message", ClassReplies::refusalWithoutMessage(), "操作失败"},
        {"send refused", Reply::envelope(false, "内容违规"), "内容违规"},
        {"send unanswered", Reply::withStatus(500), "服务器未知错误，发送通知失败"},
    };
    for (const auto& c : sendCases) {
        SCOPED_TRACE(c.name);
        server.on("POST", apiPath(kSendNotice), c.reply);
        open();
        send("带好水杯");
        EXPECT_THAT(driver.snapshot(), ShowsText(c.tip));
        ASSERT_TRUE(createScreen());
        // The text must survive the failure, so the user can send again without retyping it.
        EXPECT_EQ(createScreen()->txt_content()->text(), "带好水杯");
    }
    const Case deleteCases[] = {
        {"delete refused without a message", ClassReplies::refusalWithoutMessage(), "操作失败"},
        {"delete refused", Reply::envelope(false, "无权删除"), "无权删除"},
        {"delete unanswered", Reply::withStatus(500), "服务器未知错误，删除通知失败"},
    };
    for (const auto& c : deleteCases) {
        SCOPED_TRACE(c.name);
        // Only the delete endpoint fails here; the list still comes from the three notices served
        // in SetUp.
        server.on("POST", apiPath(kRemoveNotice), c.reply);
        open();
        deleteNotice("通知2");
        EXPECT_THAT(driver.snapshot(), ShowsText(c.tip));
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("删除成功")));
        // The row may go only once the server has agreed, so after a failure all three must still
        // be there.
        EXPECT_EQ(notices_->arrayResource().size(), 3u);
        EXPECT_THAT(driver.snapshot(), ShowsText("通知2"));
    }
}

TEST_F(ClassOfNoticeControllerTest, DeletingTheOnlyNoticeShowsTheEmptyListWithoutAskingAgain) {
    serveNotices(1);
    server.on("POST", apiPath(kRemoveNotice), Reply::envelope(true, nullptr));
    open();
    // The first round stops at the question and cancels, to show that choosing delete on the sheet
    // sends nothing by itself.
    choose("通知1", "删除通知");
    EXPECT_EQ(alertMessage(), "确定要删除吗？");
    pressAlertButton("取消");
    waitForIdle();
    EXPECT_EQ(requestsTo(kRemoveNotice), 0u);

    // Marks the list requests so far; the same count at the end proves there was no reload.
    const auto lists = requestsTo(kNoticeList);
    deleteNotice("通知1");
    const auto sent = server.lastRequest(apiPath(kRemoveNotice));
    EXPECT_EQ(sent->formValue("classNotificationId"), "1");
    EXPECT_EQ(sent->formValue("userId"), "2001");
    // The notice's id and the user's id are all that identify the deletion; the class is left out
    // of the form.
    EXPECT_FALSE(sent->formValue("classId"));
    EXPECT_FALSE(sent->formValue("removeIds"));
    EXPECT_THAT(driver.snapshot(), ShowsText("删除成功"));
    EXPECT_THAT(driver.snapshot(), ShowsText("还未发布通知"));
    EXPECT_TRUE(notices_->arrayResource().empty());
    // The total remains what the server last reported. Deleting takes the row out of the list but
    // does not count the total down, so the empty panel cannot depend on the total being 0.
    EXPECT_EQ(notices_->total(), 1);
    EXPECT_EQ(requestsTo(kNoticeList), lists);
}

TEST_F(ClassOfNoticeControllerTest, CopyingPutsTheTrimmedTextOnThePasteboard) {
    // The first notice has white space around and inside its text: the outer part must be trimmed
    // while the space between the words stays. The second has the word "null" as its content,
    // which is treated as no text.
    server.on("POST", apiPath(kNoticeList),
              Reply::envelope(true, {{"records",
                                      {ClassNoticeReplies::noticeObject(1, " \n明天 春游\t\n"),
                                       ClassNoticeReplies::noticeObject(2, "null")}},
                                     {"total", 2}}));
    open();
    choose("明天 春游", "复制通知");
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "明天 春游");
    EXPECT_THAT(driver.snapshot(), ShowsText("复制成功"));
    letTipsGo();

    // The "null" notice shows no text: its row is found by its place.
    driver.tap(notices_->view_notice()->tableView()->cellForRowAtIndexPath({0, 1}));
    // Pressed by hand, as choose() would need a visible text to find the row.
    pressAlertButton("复制通知");
    waitForIdle();
    // The first notice's text was on the pasteboard until now, so this shows that copying a notice
    // without text overwrites it and does not leave the old text behind.
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "");
    EXPECT_EQ(requestsTo(kRemoveNotice), 0u);
}

TEST_F(ClassOfNoticeControllerTest, ARowBeyondTheListDoesNothing) {
    open();
    // The three notices have rows 0 to 2, so 3 is the first one past the end, 10 lies well beyond
    // and -1 lies before the start.
    for (const int row : {3, 10, -1}) {
        // Called directly, since no tap could hit a row that does not exist.
        notices_->noticeDidSelectInIndex(row);
        driver.settle();
        EXPECT_EQ(alertsShown(), 0u) << row;
    }
    // A row outside the list must not leave a selected notice behind for a later choice to act on.
    EXPECT_FALSE(notices_->selectNotice());
}

}  // namespace
}  // namespace parlivo::testing
