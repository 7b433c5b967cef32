/*
 * Checks the class notice list, the panel that takes its place when there are no notices, and the
 * height worked out for a row. showNotices() signs in with a role before it builds the view, since
 * the role decides what is offered, and connects an owner that logs each callback as text. Tests
 * feed the view through reloadNoticeData() and then read that log or the screen; the height test
 * needs no view at all.
 */
#include "classes/views/ViewOfClassNotice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/views/CellOfClassNotice.h"
#include "fixtures/replies/ClassReplies.h"
#include "foundation/BaseViewController.h"
#include "foundation/text/UtilMethod.h"
#include "platform/ui/Font.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::Not;

// The owner's side of the notice list: what it was told.
class NoticeOwner : public ViewOfClassNoticeDelegate {
  public:
    void pullRefreshData() override { heard.push_back("refresh"); }
    void loadMoreData() override { heard.push_back("more"); }
    void sendNewNotice() override { heard.push_back("send"); }
    // Logs the row's index, not the notice's id.
    void noticeDidSelectInIndex(int row) override { heard.push_back("notice " + std::to_string(row)); }
    std::vector<std::string> heard;
};

class ViewOfClassNoticeTest : public ScreenTest {
  protected:
    std::shared_ptr<ViewOfClassNotice> showNotices(std::int32_t role) {
        ClassReplies::signIn(1001, role);
        auto host = std::make_shared<BaseViewController>();
        host->setEdgesForExtendedLayout(ui::RectEdgeNone);
        showInNavigation(host);
        auto view = ViewOfClassNotice::initWithFrame({0, 0, 320, 455});
        view->setDelegate(owner_);
        host->view()->addSubview(view);
        driver.settle();
        return view;
    }
    static std::shared_ptr<ModelNotice> notice(int id, const std::string& content) {
        return ModelNotice::fromDictionary({{"id", id},
                                            {"userId", 1},
                                            {"classId", 4},
                                            {"content", content},
                                            {"createdTime", "2026-03-02 10:00:05"}});
    }

    std::shared_ptr<NoticeOwner> owner_ = std::make_shared<NoticeOwner>();
};

TEST_F(ViewOfClassNoticeTest, OnlyATeacherIsOfferedToPublishAndToActOnANotice) {
    struct Case {
        std::int32_t role;
        bool teacher;
    };
    for (const Case c : {Case{3, true}, Case{4, false}, Case{5, false}}) {
        SCOPED_TRACE("role " + std::to_string(c.role));
        // One owner serves all three roles, so its log is emptied for each.
        owner_->heard.clear();
        const auto view = showNotices(c.role);
        view->reloadNoticeData({});
        // Each role is told that there are no notices; only the button depends on the role.
        EXPECT_THAT(driver.snapshot(), ShowsText("还未发布通知"));
        EXPECT_EQ(driver.exists("发布通知"), c.teacher);
        if (c.teacher) {
            driver.tap("发布通知");
        }
        view->reloadNoticeData({notice(7, "明天春游"), notice(8, "带好水杯")});
        EXPECT_FALSE(driver.exists("还未发布通知"));
        driver.tap(driver.find("带好水杯")->superview());  // the row
        // The teacher's log holds the button and then row 1, the second notice, whose id is 8. The
        // other roles tap the same row and nothing is reported.
        EXPECT_EQ(owner_->heard,
                  c.teacher ? (std::vector<std::string>{"send", "notice 1"}) : std::vector<std::string>{});
    }
}

TEST_F(ViewOfClassNoticeTest, TheListAndThePanelTakeTurnsAndTheTimeShowsAsSent) {
    const auto view = showNotices(3);
    EXPECT_FALSE(view->bgView()->isHidden());  // before the first list both, the list on top
    EXPECT_FALSE(view->tableView()->isHidden());
    // The spaces and the line break around the content are trimmed for display.
    view->reloadNoticeData({notice(7, "  明天春游\n")});
    EXPECT_TRUE(view->bgView()->isHidden());
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"2026-03-02 10:00:05", "明天春游"}));
    view->reloadNoticeData({});  // the only notice was deleted
    EXPECT_TRUE(view->tableView()->isHidden());
    EXPECT_THAT(driver.snapshot(), ShowsText("还未发布通知"));
}

// On the phone: 5 above the 25-high time line, then the text's block: at least 30, else the
// measured text with 6 above and below it.
TEST_F(ViewOfClassNoticeTest, ARowFitsItsTextWithAMinimumBlock) {
    // Empty text takes the minimum block: 5 + 25 + 30 = 60.
    EXPECT_FLOAT_EQ(CellOfClassNotice::heightOfNotice(*notice(1, "")), 60);
    const std::string longText(200, 'W');
    const double measured =
        UtilMethod::getHeightWithWidth_text_font(300, longText, ui::Font::systemFontOfSize(15));
    // Makes sure the text outgrows the minimum block, since the sum below holds only then.
    ASSERT_GT(measured, 30);
    // The 12 is the 6 above and the 6 below the text, the 30 is the time line with the 5 over it.
    // A text measured at 100 would give 142.
    EXPECT_FLOAT_EQ(CellOfClassNotice::heightOfNotice(*notice(2, longText)),
                    static_cast<float>(measured + 12 + 30));
    // Measured untrimmed: trailing line breaks make the block taller than the shown text.
    EXPECT_GT(CellOfClassNotice::heightOfContent("短\n\n\n\n"), CellOfClassNotice::heightOfContent("短"));
}

}  // namespace
}  // namespace parlivo::testing
