// The profile screen: what its rows show, and how each change goes to the server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/screens/BindAccountViewController.h"
#include "account/screens/UserInfoViewController.h"
#include "fixtures/TinyMedia.h"
#include "fixtures/replies/ProfileReplies.h"
#include "platform/core/FileIo.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/JpegData.h"
#include "tests/account/ProfileScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::Reply;
using testing::ShowsText;

// Starts from a user whose nickname, e-mail and avatar are blank but not empty, so a test can tell
// a value left untouched from one that was cleared or rewritten. Changes are checked on the
// screen, in the stored row and in the request that went out.
class UserInfoTest : public testing::ProfileScreenTest {
  protected:
    static constexpr const char* kUpdate = endpoint::kUpdateProfile;

    void SetUp() override {
        ProfileScreenTest::SetUp();
        // The blanks differ on purpose in their whitespace: spaces, and a space with a newline.
        // School 5 is the old value that a refused school change must leave behind.
        signInStoredUser({{"userNickName", "  "},
                          {"userFullName", "李雷"},
                          {"sex", 0},
                          {"userRole", 4},
                          {"email", " \n"},
                          {"mobilePhone", "13800000000"},
                          {"schoolName", "旧学校"},
                          {"schoolId", 5},
                          {"userAvatar", " "}});
        // Pushed after the sign-in, so the screen is built with this user's values.
        screen_ = push(std::make_shared<UserInfoViewController>());
    }
    // The value shown in the row titled `title`.
    std::string valueOf(const std::string& title) {
        // Titles and values are two parallel lists: the position of the title picks the value.
        // Adding a row to one list without the other, or in another place, makes this return the
        // value of a different row.
        const auto rows = UserInfoViewController::userProperties();
        const auto info = UserInfoViewController::userInfo();
        const auto at = std::find(rows.begin(), rows.end(), title) - rows.begin();
        return info.at(static_cast<std::size_t>(at));
    }
    // Scrolls first because a row may be outside the visible part, and returns after the reply was
    // handled, so callers can check the result directly.
    void edit(const std::string& row, const std::string& text) {
        driver.tap(driver.scrollTo(row));
        driver.type(text);
        tapAndWait("确定");
    }

    std::shared_ptr<UserInfoViewController> screen_;
};

TEST_F(UserInfoTest, BlankValuesShowAsUnsetAndTheCodesAsWords) {
    const auto shown = driver.snapshot();
    EXPECT_THAT(shown, ShowsText("1001"));
    EXPECT_EQ(valueOf("昵称"), "未设置");
    EXPECT_EQ(valueOf("用户邮箱"), "未设置");
    EXPECT_EQ(valueOf("真实姓名"), "李雷");
    EXPECT_EQ(valueOf("性别"), "女");  // 0 is not 1
    EXPECT_EQ(valueOf("用户角色"), "学生");
    ASSERT_TRUE(screen_->avatar()->image());
    // The stored avatar is a single space, which must count as no picture and give the default
    // image.
    EXPECT_EQ(screen_->avatar()->image()->name(), "default_user_img");
    EXPECT_TRUE(requestsBesidesAdverts().empty());

    // A blank e-mail counts as not bound: the bind screen opens.
    driver.tap("用户邮箱");
    EXPECT_TRUE(topScreen<BindEmailViewController>(personalStack()));
}

// Repeats the same edit against four replies. The accepted one has to come last: it changes the
// nickname, while the three before it expect the blank value to be still there.
TEST_F(UserInfoTest, AFieldChangesOnlyWhenTheServerAcceptsIt) {
    struct Case {
        std::string name;
        Reply reply;
        std::string tip;
        std::string nickname;  // afterwards, on screen and in the stored row
    };
    const std::vector<Case> cases{
        {"refused with a message", Reply::envelope(false, "昵称不合法"), "昵称不合法", "未设置"},
        {"refused without one", Reply::envelope(false, " "), "操作失败", "未设置"},
        {"transport failure", Reply::withStatus(500), "服务器未知错误，修改失败", "未设置"},
        {"accepted", Reply::envelope(true, nullptr), "修改成功", "小明"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", apiPath(kUpdate), c.reply);
        edit("昵称", "小明");
        EXPECT_THAT(driver.snapshot(), ShowsText(c.tip));
        if (c.tip != "修改成功") {
            EXPECT_THAT(driver.snapshot(), Not(ShowsText("修改成功")));
        }
        EXPECT_EQ(valueOf("昵称"), c.nickname);
        // The unset text is for display alone. After a refusal the stored row must still hold the
        // two original spaces, not that text.
        EXPECT_EQ(storedUser()->userNickName(), c.nickname == "未设置" ? "  " : c.nickname);
        // Without this the tip of one round could still be on screen in the next and satisfy or
        // spoil its checks.
        driver.advanceClock(2.1);
    }
    EXPECT_THAT(driver.snapshot(), ShowsText("小明"));
    const auto sent = server.requestsTo(apiPath(kUpdate));
    // Refused edits were sent as well, so there is one request for each case.
    ASSERT_EQ(sent.size(), 4u);
    auto form = sent.back().form;
    EXPECT_EQ(sent.back().formValue("userId"), "1001");
    // These fields accompany the edit whatever was changed. With them removed, the rest must be
    // exactly the edited field, which shows that no other profile value is sent along.
    for (const char* fixed : {"userId", "appId", "source", "auth", "token"}) {
        form.erase(fixed);
    }
    EXPECT_EQ(form, (std::multimap<std::string, std::string>{{"nickName", "小明"}}));  // one field only
}

TEST_F(UserInfoTest, EachEditorSendsItsOwnFieldAndTheSexSheetItsCode) {
    server.on("POST", apiPath(kUpdate), Reply::envelope(true, nullptr));
    for (const auto& [row, text] : {std::pair{"QQ", "12345"}, {"微信号", "wx_li"}, {"真实姓名", "韩梅梅"}}) {
        edit(row, text);
        driver.advanceClock(2.1);  // the tip goes
    }
    // The cancelled sheet must send nothing. Three editors and one accepted choice make the four
    // requests counted below; a fifth would mean that the cancel was sent.
    driver.tap("性别");
    driver.pressAlertButton("取消");
    driver.tap("性别");
    driver.pressAlertButton("男");
    // edit() waits by itself through tapAndWait, but this choice is made on the alert, so the wait
    // is explicit.
    testing::waitForIdle();

    const auto sent = server.requestsTo(apiPath(kUpdate));
    ASSERT_EQ(sent.size(), 4u);
    // The indexes follow the order of the edits above, with the sex code last.
    EXPECT_EQ(sent[0].formValue("qq"), "12345");
    EXPECT_EQ(sent[1].formValue("weixin"), "wx_li");
    EXPECT_EQ(sent[2].formValue("name"), "韩梅梅");
    EXPECT_EQ(sent[3].formValue("sex"), "1");
    EXPECT_EQ(valueOf("性别"), "男");
    EXPECT_EQ(storedUser()->qq(), "12345");
    EXPECT_EQ(storedUser()->userFullName(), "韩梅梅");
}

TEST_F(UserInfoTest, TheAvatarGoesAsAJpegPartAndCancelledChoicesSendNothing) {
    // The reply carries the new picture address. It must end up in the stored row, while the
    // screen goes on showing the picked file itself.
    server.on("POST", apiPath("user/uploadHeadPic.do"), Reply::envelope(true, "http://127.0.0.1:1/none.jpg"));
    const std::string photo = home() + "/picked.jpg";
    const Data jpeg = testing::tinyJpeg(40, 40, 0, 128, 255);
    fileio::writeFileAtomically(photo, std::string(jpeg.begin(), jpeg.end()), 0600);
    ui::ImagePickerController::setPictureFile(photo);

    // There are two places to cancel, the choice sheet and the picker, and neither may reach the
    // server.
    driver.tap("头像");
    driver.pressAlertButton("取消");
    driver.tap("头像");
    driver.pressAlertButton("相册");
    driver.tap("取消");  // the picker's own cancel
    EXPECT_TRUE(requestsBesidesAdverts().empty());

    // No camera on this device: "拍照" opens the library instead of failing.
    driver.tap("头像");
    driver.pressAlertButton("拍照");
    EXPECT_TRUE(driver.exists("照片图库"));
    tapAndWait("使用照片");
    EXPECT_THAT(driver.snapshot(), ShowsText("上传成功"));

    const auto upload = server.lastRequest(apiPath("user/uploadHeadPic.do"));
    ASSERT_TRUE(upload);
    const auto* part = upload->part("headPicFile");
    ASSERT_TRUE(part);
    // Decoding the part proves that it is a real JPEG; a width of 40, as in the source picture,
    // shows that it was not resized.
    const auto decoded = ui::decodeJpeg(Data(part->content.begin(), part->content.end()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 40);
    ASSERT_TRUE(screen_->avatar()->image());
    EXPECT_EQ(screen_->avatar()->image()->path(), photo);
    EXPECT_EQ(storedUser()->userAvatar(), "http://127.0.0.1:1/none.jpg");
}

TEST_F(UserInfoTest, ARefusedOrFailedUploadKeepsTheOldPictureEverywhere) {
    const std::string photo = home() + "/picked.jpg";
    const Data jpeg = testing::tinyJpeg(40, 40, 0, 128, 255);
    fileio::writeFileAtomically(photo, std::string(jpeg.begin(), jpeg.end()), 0600);
    ui::ImagePickerController::setPictureFile(photo);
    struct Case {
        std::string name;
        Reply reply;
        std::string tip;
    };
    const std::vector<Case> cases{
        {"refused with a message", Reply::envelope(false, "图片太大"), "图片太大"},
        {"refused without one", Reply::envelope(false, " "), "操作失败"},
        {"transport failure", Reply::withStatus(500), "服务器未知错误，上传失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", apiPath("user/uploadHeadPic.do"), c.reply);
        driver.tap("头像");
        driver.pressAlertButton("相册");
        tapAndWait("使用照片");

        const auto shown = driver.snapshot();
        EXPECT_THAT(shown, ShowsText(c.tip));
        EXPECT_THAT(shown, Not(ShowsText("上传成功")));
        EXPECT_THAT(shown, Not(ShowsText("图片上传中...")));  // the loading HUD went with the reply
        ASSERT_TRUE(screen_->avatar()->image());
        EXPECT_EQ(screen_->avatar()->image()->name(), "default_user_img");
        // The signed-in user in memory and the stored row are separate copies, so both are checked
        // for the old blank.
        EXPECT_EQ(ConfigGlobal::loginUser()->userAvatar(), " ");
        EXPECT_EQ(storedUser()->userAvatar(), " ");
        driver.advanceClock(2.1);  // the tip goes; the screen takes touches again
    }
    // A failed upload is not repeated: three cases give three requests.
    EXPECT_EQ(requestsTo("user/uploadHeadPic.do"), cases.size());
}

TEST_F(UserInfoTest, ASchoolRefusedWithoutAMessageLeavesTheNameAsItWas) {
    // The school gets id 42 here, which is the id expected in the request and in the stored row
    // after acceptance.
    server.on("GET", apiPath("school/getSchoolList.do"),
              testing::ProfileReplies::schoolPage({"实验小学"}, 42));
    // The refusal runs first, because acceptance replaces the old school that the refusal must
    // preserve.
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        // The refusal carries an empty message, so the screen has to fall back to its general
        // failure text.
        server.on("POST", apiPath("user/updateUserSchool.do"),
                  Reply::envelope(accepted, accepted ? Value() : Value("")));
        tapAndWait("学校");
        driver.tap("实验小学");
        driver.pressAlertButton("确定");
        testing::waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText(accepted ? "修改成功" : "操作失败"));
        EXPECT_EQ(valueOf("学校"), accepted ? "实验小学" : "旧学校");
        EXPECT_EQ(storedUser()->schoolName(), accepted ? "实验小学" : "旧学校");
        EXPECT_EQ(storedUser()->schoolId(), accepted ? 42 : 5);
        driver.advanceClock(2.1);
    }
    EXPECT_EQ(server.lastRequest(apiPath("user/updateUserSchool.do"))->formValue("schoolId"), "42");
}

}  // namespace
}  // namespace parlivo
