// The one-field editor's checks by kind.
#include "account/screens/EditViewController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/account/ProfileScreenTest.h"

namespace parlivo {
namespace {

using testing::ShowsText;

// confirm() pushes a new editor for each call and answers only what the callback received, so each
// test checks the title afterwards to learn whether the editor is still open.
class EditViewControllerTest : public testing::ProfileScreenTest {
  protected:
    // Opens an editor of the kind, types the text, confirms; answers what the callback got.
    std::optional<std::string> confirm(std::uint64_t kind, const std::string& text) {
        auto editor = std::make_shared<EditViewController>();
        editor->setEditInfoType(kind);
        std::optional<std::string> received;
        // The optional stays empty unless the callback runs, which tells a refusal from an
        // accepted empty text. The callback holds a reference to this local, so once confirm() has
        // returned, leave an open editor only through back.
        editor->setEditCompleted([&received](const std::string& value) { received = value; });
        push(editor);
        if (!text.empty()) {
            driver.type(text);
        }
        driver.tap("确定");
        return received;
    }
};

TEST_F(EditViewControllerTest, EachKindChecksItsEntry) {
    struct Case {
        std::uint64_t kind;
        std::string title;
        std::string text;
        std::string tip;  // empty: accepted as typed
    };
    // Kind 2 takes digits only and is handed back as text, so "0123" keeps its leading zero. Kind
    // 5 counts characters, not bytes: 3 Chinese characters and 17 digits make 20 and pass, though
    // they take 26 bytes in UTF-8, while 21 digits are refused.
    const std::vector<Case> cases{
        {0, "更改昵称", std::string(40, 'a'), ""},
        {1, "更改姓名", "  ", ""},
        {2, "更改QQ号", "12a4", "qq号码只能包含数字！"},
        {2, "更改QQ号", "0123", ""},
        {3, "更改微信号", "wx", ""},
        {4, "姓名", "小红", ""},
        {5, "更改证件号", "证件号" + std::string(17, '1'), ""},
        {5, "更改证件号", std::string(21, '1'), "证件号码不能超出20位"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " " + c.text);
        const auto received = confirm(c.kind, c.text);
        if (c.tip.empty()) {
            EXPECT_EQ(received, c.text);
            EXPECT_FALSE(driver.exists(c.title));  // went back
        } else {
            EXPECT_FALSE(received);
            EXPECT_THAT(driver.snapshot(), ShowsText(c.tip));
            EXPECT_TRUE(driver.exists(c.title));
            driver.advanceClock(2.1);
            // A refused editor is still on the stack, so it is closed here before the next case
            // pushes its own.
            driver.tapId("back");
        }
    }
}

TEST_F(EditViewControllerTest, AnEmptyFieldDoesNothingAndBackCallsNothing) {
    // This tests whether the callback ran, not what it got: a callback with an empty string would
    // fail here too.
    EXPECT_FALSE(confirm(0, ""));
    EXPECT_TRUE(driver.exists("更改昵称"));
    EXPECT_TRUE(driver.exists("昵称长度为1-32位"));
    driver.type("小明");
    driver.tapId("back");
    EXPECT_FALSE(driver.exists("更改昵称"));
}

}  // namespace
}  // namespace parlivo
