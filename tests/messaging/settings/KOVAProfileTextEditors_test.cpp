// The text editors of the own profile: the limit in UTF-16 units while typing and pasting, the
// checks of "完成", the value sent under its tag, and where each outcome shows.

#include "messaging/settings/profile/KOVAProfileTextEditors.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/Toast.h"
#include "tests/support/messaging/ProfileEditorTest.h"

namespace parlivo {
namespace {

class ProfileTextEditorsTest : public testing::ProfileEditorTest {
  protected:
    // The profile is set after the base has prepared its device, and the wait lets the change
    // arrive before an editor reads it.
    void SetUp() override {
        ProfileEditorTest::SetUp();
        ImLocalService::shared()->setUserProfile(
            "alice", Value{{"nickName", "Alice"}, {"sign", "hello"}, {"mobile", "138"}, {"email", "a@b.c"}});
        testing::waitForIdle();
    }

    // The editor's field, the keyboard's once the editor shows.
    std::shared_ptr<ui::TextField> field() const { return driver.findByKind<ui::TextField>(); }
    // Waits for the answer too, so callers see the state after the update. A test that needs the
    // time in between taps "完成" itself.
    void done() {
        driver.tap("完成");
        testing::waitForIdle();
    }
};

// What differs between the four editors. The limit counts UTF-16 units, and the tag is text
// because it is joined into the expected log line.
struct ProfileTextEditorCase {
    const char* name;
    // A factory and not an instance, since every pass pushes a new editor that reads the profile
    // as it stands then.
    std::function<std::shared_ptr<KOVATextFieldSettingViewController>()> make;
    std::string title;
    std::string stored;
    std::size_t limit;
    std::string tag;
    std::string successToast;
    std::string failureToast;
};

// Built once and shared by the tests, which must not depend on a profile changed by another: the
// stored values here are those SetUp() writes.
const std::vector<ProfileTextEditorCase>& profileTextEditorCases() {
    static const std::vector<ProfileTextEditorCase> cases = {
        {"nickname", [] { return std::make_shared<KOVANickNameSettingViewController>(); }, "昵称", "Alice",
         13, "3", "昵称设置成功", "昵称设置失败，请重试"},
        {"signature", [] { return std::make_shared<KOVASignSettingViewController>(); }, "设置签名", "hello",
         30, "5", "签名设置成功", "签名设置失败，请重试"},
        {"mobile", [] { return std::make_shared<KOVAMobileSettingViewController>(); }, "手机号码", "138", 13,
         "9", "手机设置成功", "手机设置失败，请重试"},
        {"e-mail", [] { return std::make_shared<KOVAEmailSettingViewController>(); }, "设置邮箱", "a@b.c", 30,
         "7", "邮箱设置成功", "邮箱设置失败，请重试"},
    };
    return cases;
}

TEST_F(ProfileTextEditorsTest, EachEditorOpensOnTheStoredValueAndKeepsItsLimitInUtf16Units) {
    for (const auto& c : profileTextEditorCases()) {
        SCOPED_TRACE(c.name);
        const auto editor = push(c.make());
        EXPECT_EQ(editor->title(), c.title);
        const auto input = field();
        EXPECT_EQ(input->text(), c.stored);
        EXPECT_TRUE(input->isFirstResponder()) << "the keyboard opens on the field";

        // Without clearing, the stored value would use up part of the limit and the counts below
        // would be off.
        driver.clearText();
        // An emoji is two units: one short of the limit, it does not fit.
        driver.type(std::string(c.limit - 1, 'x'));
        // With the nickname's limit of 13, twelve x's are in the field and the emoji would make 14
        // units, so it is dropped whole and not split.
        driver.type("😀");
        EXPECT_EQ(input->text(), std::string(c.limit - 1, 'x'));
        // Typing goes in character by character: "y" becomes the 13th unit and "z" is dropped.
        driver.type("yz");
        EXPECT_EQ(input->text(), std::string(c.limit - 1, 'x') + "y") << "typing stops at the limit";
        // Two deletions take the 13 units down to 11. Inserting "abc" would make 14 and is refused
        // as a whole, while "ab" makes exactly 13.
        input->deleteBackward();
        input->deleteBackward();
        input->insertText("abc");
        EXPECT_EQ(input->text(), std::string(c.limit - 2, 'x')) << "a paste past the limit inserts nothing";
        input->insertText("ab");
        EXPECT_EQ(input->text(), std::string(c.limit - 2, 'x') + "ab") << "a paste that fits goes in whole";
        EXPECT_EQ(editor->fieldText(), input->text()) << "the field text follows the edits";
        navigation->popToRootViewControllerAnimated(false);
    }
    // Neither typing nor leaving an editor sends anything; only "完成" does.
    EXPECT_TRUE(sent().empty());
}

TEST_F(ProfileTextEditorsTest,
       DoneSendsTheTextUnchangedUnderItsTagAndShowsTheSuccessToastWhereTheEditorPutsIt) {
    for (const auto& c : profileTextEditorCases()) {
        SCOPED_TRACE(c.name);
        const auto editor = push(c.make());
        driver.clearText();
        driver.type("  ");
        done();
        // The three spaces are the log's own separator followed by the two typed ones, so trimmed
        // text would show up here.
        EXPECT_EQ(sent().back(), "ImUserService.updateMyUserInfo(" + c.tag + ",   )")
            << "spaces sent as typed";
        EXPECT_FALSE(ActivityHud::isVisible());
        EXPECT_EQ(topScreen<testing::ProfileEditorRoot>(navigation), root) << "the editor left";
        const auto on = [&](const std::shared_ptr<ui::View>& view) { return toastOn(view); };
        // The three places are read in a fixed order: editor, navigation stack, root. Each
        // expectation below therefore also says where no toast may be.
        const std::vector<std::string> toasts = {on(editor->view()), on(navigation->view()),
                                                 on(root->view())};
        // The editor has already been popped. The pointer held by this pass keeps its view alive
        // so that the toast can still be read.
        if (c.tag == "3") {
            EXPECT_EQ(toasts, (std::vector<std::string>{c.successToast, "", ""}))
                << "on the editor, before it left";
        } else if (c.tag == "9") {
            EXPECT_EQ(toasts, (std::vector<std::string>{"", c.successToast, ""}))
                << "on the navigation stack";
        } else {
            EXPECT_EQ(toasts, (std::vector<std::string>{"", "", c.successToast}))
                << "on the screen left on top";
        }
        driver.advanceClock(2.1);
    }
    const auto me = device->userService()->userInfo("alice")->userInfo;
    EXPECT_EQ(me->nickName, "  ");
    EXPECT_EQ(me->mobile, "  ");
}

TEST_F(ProfileTextEditorsTest, AnEmptyFieldIsRefusedForTheNicknameOnlyAndSentForTheOthers) {
    for (const auto& c : profileTextEditorCases()) {
        SCOPED_TRACE(c.name);
        push(c.make());
        driver.clearText();
        done();
        // Only the nickname has a check for empty text. For the others the log line ends in the
        // separator alone, which is an empty value sent as such.
        if (c.tag == "3") {
            EXPECT_THAT(driver.snapshot(), testing::ShowsText("昵称不能为空"));
            EXPECT_TRUE(sent().empty());
        } else {
            EXPECT_EQ(sent().back(), "ImUserService.updateMyUserInfo(" + c.tag + ", )");
        }
        // Needed for the nickname, whose editor stays open after the refusal and would otherwise
        // lie under the next one.
        navigation->popToRootViewControllerAnimated(false);
        driver.advanceClock(2.1);
    }
    const auto me = device->userService()->userInfo("alice")->userInfo;
    EXPECT_EQ(me->nickName, "Alice");
    EXPECT_EQ(me->sign, "");
    EXPECT_EQ(me->email, "");
}

TEST_F(ProfileTextEditorsTest, AStoredNicknamePastTheLimitIsShownWholeAndRefusedUntilShortened) {
    // Ten Chinese characters and ten letters are 20 UTF-16 units against a limit of 13. Counted in
    // UTF-8 bytes the text would be 40 long.
    const std::string twenty = "一二三四五六七八九十abcdefghij";
    ImLocalService::shared()->setUserProfile("alice", Value{{"nickName", twenty}});
    testing::waitForIdle();
    const auto editor = push(std::make_shared<KOVANickNameSettingViewController>());
    EXPECT_EQ(field()->text(), twenty);

    done();
    EXPECT_THAT(driver.snapshot(), testing::ShowsText("昵称过长"));
    EXPECT_TRUE(sent().empty());
    driver.advanceClock(2.1);

    driver.tap(field());
    // Seven deletions bring 20 units down to 13, the longest nickname accepted. Each must work
    // although the text is still past the limit, or the user could never shorten it.
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(field()->deleteBackward()) << "deleting works at once";
    }
    done();
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"ImUserService.updateMyUserInfo(3, 一二三四五六七八九十abc)"}));
}

TEST_F(ProfileTextEditorsTest, AFailedUpdateKeepsTheEditorWithItsTextAndMaySendAgain) {
    for (const auto& c : profileTextEditorCases()) {
        SCOPED_TRACE(c.name);
        const auto editor = push(c.make());
        driver.type("1");
        // Fails one call only, so the second "完成" below goes through with the same text and no
        // further setup.
        ImLocalService::shared()->failNextCall("updateMyUserInfo", 500);
        done();
        EXPECT_EQ(toastOn(editor->view()), c.failureToast);
        EXPECT_FALSE(ActivityHud::isVisible());
        EXPECT_EQ(topScreen<KOVATextFieldSettingViewController>(navigation), editor);
        // The typed "1" has to survive the failure, otherwise the second attempt would send the
        // old value.
        EXPECT_EQ(field()->text(), c.stored + "1");
        driver.advanceClock(2.1);

        done();
        EXPECT_EQ(topScreen<testing::ProfileEditorRoot>(navigation), root) << "sent again";
        driver.advanceClock(2.1);
    }
    const auto me = device->userService()->userInfo("alice")->userInfo;
    EXPECT_EQ(me->nickName, "Alice1");
    EXPECT_EQ(me->email, "a@b.c1");
}

TEST_F(ProfileTextEditorsTest, AnEditorClosedBeforeTheAnswerOnlyLosesTheHud) {
    // Holding the answer keeps the update pending while the editor is closed, an order that
    // waiting for idle would not reliably give.
    device->userService()->holdCompletions();
    push(std::make_shared<KOVASignSettingViewController>());
    driver.tap("完成");
    EXPECT_TRUE(ActivityHud::isVisible());
    navigation->popToRootViewControllerAnimated(false);
    driver.settle();
    // The answer now reaches a closed editor: it still has to take down the HUD, but must not put
    // a toast on the screen below.
    device->userService()->releaseCompletions();
    testing::waitForIdle();
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_EQ(toastOn(root->view()), "");
}

}  // namespace
}  // namespace parlivo
