/*
 * Fills in and sends the form that creates a class, checking what reaches the server and what the
 * teacher sees after success, refusal or failure. SetUp opens the form from a class list kept in
 * home_, so a finished creation shows by home_ being on top again, and a failed one by the form
 * staying there. chooseSchool and chooseClass fill the two required rows and tapCreate sends; the
 * cover is optional.
 */
#include "classes/ClassOfCreateController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/ClassController.h"
#include "fixtures/TinyMedia.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/ProfileReplies.h"
#include "platform/core/FileIo.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/JpegData.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::Not;

constexpr const char* kCreate = endpoint::kCreateClass;

class ClassOfCreateControllerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClassReplies::signIn(1001, ClassReplies::kTeacherRole, "王老师");
        // The schools are numbered from 7 in the order given, so "一中" is 7 and "二中" is 8.
        server.on("GET", apiPath("school/getSchoolList.do"), ProfileReplies::schoolPage({"一中", "二中"}, 7));
        server.on("POST", apiPath(kCreate), Reply::envelope(true, nullptr));
        home_ = std::make_shared<ClassController>();
        showInNavigation(home_);
        home_->gotoCreateClassView();
        waitForIdle();
    }

    // The first wait lets the school list arrive before a name in it is tapped; the choice counts
    // once the alert is confirmed.
    void chooseSchool(const std::string& name) {
        driver.tap("学校");
        waitForIdle();
        driver.tap(name);
        driver.pressAlertButton("确定");
        waitForIdle();
    }
    // Taps each given text in the picker and confirms. An empty list confirms what the picker
    // starts with, "一年级(1)班". Each text is scrolled to first, since a grade or class number far
    // down may not be on screen.
    void chooseClass(const std::vector<std::string>& taps) {
        driver.tap("班级");
        for (const auto& text : taps) {
            driver.tap(driver.scrollTo(text));
        }
        driver.tap("确定");
        waitForIdle();
    }
    // Waits for the reply, so it suits one complete attempt; a test that needs the request still
    // open taps the button itself.
    void tapCreate() {
        driver.tap("创建");
        waitForIdle();
    }
    // Counts from the start of the test, so looped cases compare against a running number.
    std::size_t creates() const { return requestsTo(kCreate); }

    std::shared_ptr<ClassController> home_;
};

TEST_F(ClassOfCreateControllerTest, TheFormFillsTheScreenUnderTheBarWithItsRowsBelowIt) {
    const auto form = driver.findByKind<ViewOfCreateClass>();
    // Converting to a null view gives window coordinates, so the form has to cover the whole 320
    // by 568 screen, including the part behind the bar.
    EXPECT_EQ(form->convertRect_toView(form->bounds(), nullptr), (ui::Rect{0, 0, 320, 568}));
    const auto firstRow = driver.find("学校");
    EXPECT_GE(firstRow->convertRect_toView(firstRow->bounds(), nullptr).minY(), 64);
}

TEST_F(ClassOfCreateControllerTest, AnIncompleteFormIsRefusedUntilFilledThenTheClassIsCreated) {
    // The school and class rows both start without a value.
    EXPECT_EQ(driver.findAll("未设置").size(), 2u);
    tapCreate();
    EXPECT_THAT(driver.snapshot(), ShowsText("请完善班级信息"));
    driver.advanceClock(2.1);

    chooseSchool("二中");
    tapCreate();  // a school but no class name: refused again, and the next tap is allowed
    EXPECT_THAT(driver.snapshot(), ShowsText("请完善班级信息"));
    driver.advanceClock(2.1);
    // Covers both refused taps: neither the empty form nor the one with just a school may send
    // anything.
    EXPECT_EQ(creates(), 0u);

    // The two choices are joined into one name, so grade "三年级" and class "(2)班" are sent as
    // "三年级(2)班".
    chooseClass({"三年级", "(2)班"});
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"二中", "三年级(2)班"}));
    tapCreate();

    ASSERT_EQ(creates(), 1u);
    const auto sent = *server.lastRequest(apiPath(kCreate));
    EXPECT_EQ(sent.part("name")->content, "三年级(2)班");
    EXPECT_EQ(sent.part("schoolId")->content, "8");
    EXPECT_EQ(sent.part("teacherName")->content, "王老师");
    EXPECT_EQ(sent.part("coverPic"), nullptr);  // no cover, no part
    EXPECT_THAT(driver.snapshot(), ShowsText("班级创建成功"));
    EXPECT_EQ(topScreen(home_->navigationController()), home_);
}

TEST_F(ClassOfCreateControllerTest, AFailedCreateShowsWhyAndAllowsAnotherTry) {
    chooseSchool("一中");
    chooseClass({});
    struct Case {
        const char* name;
        Reply reply;
        std::string tip;
    };
    // The server's own message is shown as it is; a refusal without one gets the general tip, and
    // a reply with status 500 gets a tip of its own.
    const Case cases[] = {
        {"message", Reply::envelope(false, "班级已存在"), "班级已存在"},
        {"refusal without a message", ClassReplies::refusalWithoutMessage(), "操作失败"},
        {"transport failure", Reply::withStatus(500), "服务器未知错误，班级创建失败"},
    };
    // Raised by one per case, so every tap must send exactly one request: a failure may neither
    // block the next try nor cause a repeat by itself.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", apiPath(kCreate), c.reply);
        tapCreate();
        EXPECT_EQ(creates(), ++sent);
        EXPECT_EQ(server.lastRequest(apiPath(kCreate))->part("name")->content, "一年级(1)班");
        // One snapshot serves both checks, so the tip and the missing success text are judged at
        // the same moment.
        const auto shown = driver.snapshot();
        EXPECT_THAT(shown, ShowsText(c.tip));
        EXPECT_THAT(shown, Not(ShowsText("班级创建成功")));
        EXPECT_NE(topScreen(home_->navigationController()), home_);
        driver.advanceClock(2.1);
    }
}

TEST_F(ClassOfCreateControllerTest, TwoQuickTapsSendOneRequest) {
    chooseSchool("一中");
    chooseClass({"九年级", "(20)班"});
    ReplyGate gate;
    // Holding the reply keeps the first request open, so the second tap falls within it. With an
    // immediate reply the form could be gone before that tap.
    server.on("POST", apiPath(kCreate), gate.hold(Reply::envelope(true, nullptr)));
    driver.tap("创建");
    driver.tap("创建");
    gate.open();
    waitForIdle();
    ASSERT_EQ(creates(), 1u);
    EXPECT_EQ(server.lastRequest(apiPath(kCreate))->part("name")->content, "九年级(20)班");
}

TEST_F(ClassOfCreateControllerTest, TheCoverGoesAsAJpegPartAndTheCameraFallsBackToTheAlbum) {
    const std::string photo = home() + "/cover.jpg";
    const Data jpeg = tinyJpeg(48, 36, 200, 30, 30);
    fileio::writeFileAtomically(photo, std::string(jpeg.begin(), jpeg.end()), 0600);
    // Sets the file that the simulated picker hands over when "使用照片" is tapped.
    ui::ImagePickerController::setPictureFile(photo);
    chooseSchool("一中");
    chooseClass({});

    driver.tap("选择封面");
    driver.pressAlertButton("取消");
    // Cancelling the choice of source must not open the album.
    EXPECT_FALSE(driver.exists("照片图库"));
    driver.tap("选择封面");
    driver.pressAlertButton("拍照");  // no camera on this device
    EXPECT_TRUE(driver.exists("照片图库"));
    driver.tap("使用照片");
    waitForIdle();
    const auto screen = topScreen<ClassOfCreateController>(home_->navigationController());
    ASSERT_TRUE(screen && screen->selectImg());
    EXPECT_EQ(screen->selectImg()->path(), photo);
    tapCreate();

    const auto sent = server.lastRequest(apiPath(kCreate));
    ASSERT_TRUE(sent);
    const auto* cover = sent->part("coverPic");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->fileName, "coverPic");
    EXPECT_EQ(cover->contentType, "image/jpeg");
    // Decoding the part shows that it holds a real JPEG and not just the right type label; the
    // width of 48 matches the 48 by 36 picture written above.
    const auto decoded = ui::decodeJpeg(Data(cover->content.begin(), cover->content.end()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 48);
}

TEST_F(ClassOfCreateControllerTest, ThePickerStartsAtTheFirstClassEachTimeAndBackChangesNothing) {
    // No taps, so the row shows the picker's starting choice.
    chooseClass({});
    EXPECT_TRUE(driver.exists("一年级(1)班"));
    // The picker starts at the first class again, not at the last choice, and both halves are
    // changed here.
    chooseClass({"(20)班", "九年级"});  // the order of the two choices does not matter
    EXPECT_TRUE(driver.exists("九年级(20)班"));

    // Leaves by the back button after changing only the grade. Had that been taken over, the row
    // would read "二年级(1)班", which is why that name is looked for below.
    driver.tap("班级");
    driver.tap("二年级");
    driver.tapId("back");
    waitForIdle();
    EXPECT_TRUE(driver.exists("九年级(20)班"));
    EXPECT_FALSE(driver.exists("二年级(1)班"));
}

TEST_F(ClassOfCreateControllerTest, TheFormShowsChoicesAsGivenAndNotSetForBlanks) {
    const auto screen = topScreen<ClassOfCreateController>(home_->navigationController());
    ASSERT_NE(screen, nullptr);
    const auto form = screen->viewOfCreateClass();
    struct Case {
        std::string schoolName, shown;
    };
    // A name made only of spaces counts as blank, but spaces around a real name are kept, so the
    // row shows " 一中 " untrimmed.
    const Case cases[] = {{"   ", "未设置"}, {"", "未设置"}, {" 一中 ", " 一中 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.schoolName + "]");
        ModelSchool school;
        school.schoolName = c.schoolName;
        // Set on the form directly, since the served school list has no blank names to pick.
        form->setSelectSchool(school);
        driver.settle();
        // The class row is never filled here and always gives one "未设置"; a blank school adds the
        // second.
        EXPECT_EQ(driver.findAll("未设置").size(), c.shown == "未设置" ? 2u : 1u);
        EXPECT_TRUE(driver.exists(c.shown));
    }
    // A picked picture shows in the cover row over any cover address.
    form->setClassCoverUrl("http://127.0.0.1:1/none.jpg");
    // Set after the address, and the snapshot must name this picture, so a picked image wins over
    // one to be loaded.
    form->resetSelectImg(ui::Image::imageNamed("picked"));
    testing::waitForIdle();
    EXPECT_TRUE(driver.snapshot().find("image=picked") != std::string::npos);
}

}  // namespace
}  // namespace parlivo::testing
