// The teacher audit form and its photo screen, which tests push since no screen opens them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/screens/AuditViewController.h"
#include "account/screens/UploadAuditViewController.h"
#include "fixtures/TinyMedia.h"
#include "fixtures/replies/ProfileReplies.h"
#include "platform/core/FileIo.h"
#include "platform/ui/ImagePickerController.h"
#include "tests/account/ProfileScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::Reply;
using testing::ShowsText;
namespace replies = testing::ProfileReplies;

// Builds a complete audit record with status 2. The changes replace whole top-level keys, so
// {{"subject", 10}} alters the subject and leaves the name, school and certificate as they are.
Value rejectedRecord(const Value& changes = Value::object()) {
    Value record = {{"auditInfoStatus", 2},
                    {"name", "李雷"},
                    {"sex", 1},
                    {"schoolName", "一中"},
                    {"schoolId", 7},
                    {"subject", 3},
                    {"certificateNo", "A1"},
                    {"certificatePathA", "http://127.0.0.1:1/a.jpg"},
                    {"certificatePathB", "http://127.0.0.1:1/b.jpg"},
                    {"detail", "照片不清楚"}};
    record.update(changes);
    return record;
}

class AuditTest : public testing::ProfileScreenTest {
  protected:
    static constexpr const char* kDetail = endpoint::kAuditDetails;
    static constexpr const char* kSubmit = endpoint::kSubmitAudit;

    // Every photo picked in these tests is the small JPEG written here. The picker needs the file
    // in place before pickPhoto presses "使用照片".
    void SetUp() override {
        ProfileScreenTest::SetUp();
        const std::string photo = home() + "/cover.jpg";
        const Data jpeg = testing::tinyJpeg(16, 12, 10, 20, 30);
        fileio::writeFileAtomically(photo, std::string(jpeg.begin(), jpeg.end()), 0600);
        ui::ImagePickerController::setPictureFile(photo);
    }
    // The reply is registered before the push, because the screen asks for the record as it opens.
    // The default user has school 9 while the record has school 7, so a test can tell which source
    // a value came from.
    void open(const Reply& detail,
              const Value& userFields = {{"userFullName", "李雷"}, {"schoolId", 9}, {"schoolName", "九中"}}) {
        signInStoredUser(userFields);
        server.on("GET", apiPath(kDetail), detail);
        screen_ = push(std::make_shared<AuditViewController>());
        testing::waitForIdle();
    }
    // The button may lie below the visible rows, so it is scrolled to first. The returned snapshot
    // is taken once requests have finished and shows the tip of a failed check or of the reply.
    std::string submit() {
        driver.tap(driver.scrollTo("提交认证"));
        testing::waitForIdle();
        return driver.snapshot();
    }
    // Picks a photo for the side ("封面" the cover) on the photo screen.
    void pickPhoto(const std::shared_ptr<ui::Button>& side) {
        driver.tap(side);
        driver.pressAlertButton("相册");
        driver.tap("使用照片");
    }
    // The returned screen gives access to the two side buttons, lBtn for the cover and rBtn for
    // the inner page.
    std::shared_ptr<UploadAuditViewController> openPhotos() {
        driver.tap(driver.scrollTo("上传证件"));
        return topScreen<UploadAuditViewController>(personalStack());
    }

    std::shared_ptr<AuditViewController> screen_;
};

TEST_F(AuditTest, TheStateFollowsTheLoadedStatus) {
    struct Case {
        std::string name;
        Reply reply;
        std::string stamp;  // empty: none shown
        bool canSubmit;
        std::vector<std::string> shown;
    };
    // Without a record, or when the load is refused, the form falls back on the signed-in user's
    // name and school and can be submitted. A 500 also shows no stamp but takes the submit button
    // away. Status 5 behaves like status 3.
    const std::vector<Case> cases{
        {"no record", replies::auditDetail(nullptr), "", true, {"李雷", "女", "九中"}},
        {"refused load", Reply::envelope(false, "x"), "", true, {"李雷", "九中"}},
        {"under review",
         replies::auditDetail(rejectedRecord({{"auditInfoStatus", 1}})),
         "examining",
         false,
         {"数学"}},
        {"rejected",
         replies::auditDetail(rejectedRecord()),
         "",
         true,
         {"审核失败: 照片不清楚", "数学", "A1"}},
        {"approved",
         replies::auditDetail(rejectedRecord({{"auditInfoStatus", 3}})),
         "examined",
         false,
         {"一中"}},
        {"status 5",
         replies::auditDetail(rejectedRecord({{"auditInfoStatus", 5}})),
         "examined",
         false,
         {"一中"}},
        {"failed load", Reply::withStatus(500), "", false, {"服务器未知错误，获取认证信息失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.reply);
        for (const auto& text : c.shown) {
            // scrollTo throws when the text is nowhere in the table, so not throwing is the check
            // that the text is shown.
            EXPECT_NO_THROW(driver.scrollTo(text)) << text;
        }
        const auto footer = screen_->tableView()->tableFooterView();
        // A missing footer and a hidden one both count as a form that cannot be submitted.
        EXPECT_EQ(footer && !footer->isHidden(), c.canSubmit);
        const auto stamp = screen_->auditImageView();
        // A stamp that is hidden or has no image gives an empty name, which matches the cases that
        // expect none.
        EXPECT_EQ(!stamp->isHidden() && stamp->image() ? stamp->image()->name() : "", c.stamp);
        if (!c.stamp.empty()) {
            driver.tap(driver.scrollTo("姓        名"));  // not selectable any more
            EXPECT_EQ(personalStack()->topViewController(), screen_);
        }
        personalStack()->popToRootViewControllerAnimated(false);
        // The extra time lets a tip of this case disappear, so that it is neither found in the
        // next case nor in the way of its taps.
        driver.advanceClock(2.1);
    }
}

TEST_F(AuditTest, SubjectCodesOutsideTheListShowAsUnset) {
    // The values lie on either side of the valid codes, of which 3 is "数学". Such a code leaves the
    // subject unset, so submitting asks for it as if nothing had been chosen.
    for (const int subject : {0, 10}) {
        open(replies::auditDetail(rejectedRecord({{"subject", subject}})));
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("数学")));
        EXPECT_THAT(submit(), ShowsText("请选择学科"));
        personalStack()->popToRootViewControllerAnimated(false);
        driver.advanceClock(2.1);
    }
}

TEST_F(AuditTest, TheChecksComeInOrder) {
    struct Case {
        Value userFields;
        std::string tip;
    };
    // The order is name, school, subject, certificate number, photos. Each case supplies what the
    // earlier ones lacked, so the next check is the one that answers. The last two checks follow
    // after the loop, on one form that is filled step by step.
    const std::vector<Case> cases{
        {{{"schoolId", 9}, {"schoolName", "九中"}}, "请填写姓名"},
        {{{"userFullName", "李雷"}}, "请选择学校"},
        {{{"userFullName", "李雷"}, {"schoolName", "九中"}}, "请选择学校"},  // a name without an id
        {{{"userFullName", "李雷"}, {"schoolId", 9}, {"schoolName", "九中"}}, "请选择学科"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        open(replies::auditDetail(nullptr), c.userFields);
        EXPECT_THAT(submit(), ShowsText(c.tip));
        personalStack()->popToRootViewControllerAnimated(false);
        driver.advanceClock(2.1);
        // The cases differ by the fields a user lacks, so the stored row of one must not remain
        // for the next.
        ModelUser::deleteAll();
    }

    // The default user already has a name and a complete school, so choosing a subject is enough
    // to reach the check of the certificate number.
    open(replies::auditDetail(nullptr));
    driver.tap(driver.scrollTo("学        科"));
    driver.pressAlertButton("英语");
    EXPECT_THAT(submit(), ShowsText("请填写证件号"));
    driver.advanceClock(2.1);
    driver.tap(driver.scrollTo("证  件  号"));
    driver.type("C123");
    driver.tap("确定");
    EXPECT_THAT(submit(), ShowsText("请上传证件照"));
    driver.advanceClock(2.1);
    // The cover alone is not enough.
    const auto photos = openPhotos();
    pickPhoto(photos->lBtn());
    driver.tap("确定");
    EXPECT_THAT(driver.snapshot(), ShowsText("请选择教师证内页"));
    driver.advanceClock(2.1);
    // Going back without an accepted "确定" hands nothing over, so the cover picked above is lost
    // and the form still asks for photos.
    driver.tapId("back");
    EXPECT_THAT(submit(), ShowsText("请上传证件照"));
    // All the refusals above come from the form itself, and none of them may reach the server.
    EXPECT_TRUE(server.requestsTo(apiPath(kSubmit)).empty());
}

TEST_F(AuditTest, ARejectedAuditSendsOnlyTheNewPhotosAndClosesOnlyOnAcceptance) {
    open(replies::auditDetail(rejectedRecord()));
    // A refusal with an empty message falls back to the general failure text.
    server.on("POST", apiPath(kSubmit), Reply::envelope(false, ""));
    EXPECT_THAT(submit(), ShowsText("操作失败"));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("提交成功")));
    auto sent = server.lastRequest(apiPath(kSubmit));
    ASSERT_TRUE(sent);
    // The stored addresses satisfy the photo check, but they are not files to send. The request
    // may be a plain form with no parts or a multipart one, as long as neither file is in it.
    EXPECT_TRUE(sent->parts.empty() || (!sent->part("certificateFileA") && !sent->part("certificateFileB")));
    driver.advanceClock(2.1);

    const auto photos = openPhotos();
    // Only the cover is replaced. The inner page stays as the stored address, so the second
    // request must carry file A and no file B.
    pickPhoto(photos->lBtn());
    driver.tap("确定");  // the stored inner page counts
    // This replaces the refusing reply, so the same form can be submitted again and accepted.
    server.on("POST", apiPath(kSubmit), Reply::envelope(true, nullptr));
    EXPECT_THAT(submit(), ShowsText("提交成功"));
    sent = server.lastRequest(apiPath(kSubmit));
    ASSERT_TRUE(sent->part("certificateFileA"));
    EXPECT_FALSE(sent->part("certificateFileB"));
    // The request may carry a text value as a multipart part or as a form value, and this reads
    // either. A field missing from both gives "", which fails the comparison below.
    const auto field = [&](const char* name) {
        const auto* part = sent->part(name);
        return part ? part->content : sent->formValue(name).value_or("");
    };
    EXPECT_EQ(field("subject"), "3");
    EXPECT_EQ(field("sex"), "1");
    // This is the record's school 7 and not the user's 9: a loaded record takes precedence over
    // the signed-in user.
    EXPECT_EQ(field("schoolId"), "7");
    EXPECT_EQ(field("certificateNo"), "A1");
    EXPECT_EQ(field("name"), "李雷");
    // The form is still there right after the success tip and is gone 0.6 seconds later, which
    // leaves time to read the tip.
    EXPECT_EQ(personalStack()->topViewController(), screen_);
    driver.advanceClock(0.6);
    EXPECT_NE(personalStack()->topViewController(), screen_);
}

TEST_F(AuditTest, ThePhotoScreenAsksForBothSides) {
    struct Case {
        std::string pathA, pathB;
        bool pickCover, pickInner;
        std::string tip;  // empty: handed back
    };
    // The cover is checked before the inner page, and a side passes with either a stored address
    // or a new photo. With address A alone the cover passes and the inner page is asked for.
    const std::vector<Case> cases{
        {"", "", false, false, "请选择教师证封面"},
        {"", "", true, false, "请选择教师证内页"},
        {"", "", false, true, "请选择教师证封面"},
        {"http://127.0.0.1:1/a.jpg", "", false, false, "请选择教师证内页"},
        {"http://127.0.0.1:1/a.jpg", "http://127.0.0.1:1/b.jpg", false, false, ""},
        {"", "", true, true, ""},
    };
    signInStoredUser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip + c.pathA + c.pathB);
        auto photos = std::make_shared<UploadAuditViewController>();
        photos->setCertificatePathA(c.pathA);
        photos->setCertificatePathB(c.pathB);
        // The optional tells a callback that never ran from one that ran with two null images,
        // which is the expected result when both sides have only stored addresses.
        std::optional<std::pair<bool, bool>> handed;
        photos->setUploadCompleted([&handed](const ui::ImagePtr& cover, const ui::ImagePtr& inner) {
            handed = std::pair{cover != nullptr, inner != nullptr};
        });
        push(photos);
        if (c.pickCover) {
            pickPhoto(photos->lBtn());
        }
        if (c.pickInner) {
            pickPhoto(photos->rBtn());
        }
        driver.tap("确定");
        if (c.tip.empty()) {
            ASSERT_TRUE(handed);
            // Only newly picked images are handed back. In the case with both addresses and no
            // picks the callback runs and the pair is (false, false).
            EXPECT_EQ(*handed, std::pair(c.pickCover, c.pickInner));
        } else {
            EXPECT_FALSE(handed);
            EXPECT_THAT(driver.snapshot(), ShowsText(c.tip));
            driver.advanceClock(2.1);
        }
        personalStack()->popToRootViewControllerAnimated(false);
        testing::waitForIdle();
    }
}

}  // namespace
}  // namespace parlivo
