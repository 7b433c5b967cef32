/*
 * Checks the parts of the teacher's record list one by one and then joined together: filter
 * section, filter pop-up, duration item, student row and whole list view. The owner classes write
 * each delegate call down as a short text, so a test can compare both the content and the order of
 * what was reported. A pop-up only reports and leaves its own removal to its owner; in the joined
 * tests the list view is that owner, closing the pop-up, retitling the section and passing the
 * choice on to the screen. TeacherRecordViewsTest builds the single parts, and
 * TeacherRecordViewTest extends it with the complete view.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/replies/LearningRecordReplies.h"
#include "foundation/BaseViewController.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/Screen.h"
#include "records/CellOfTeacherLearningRecord.h"
#include "records/PopOfKindsTypeCell.h"
#include "records/PopOfStudyRecordsView.h"
#include "records/RecordItem.h"
#include "records/SectionsOfSelectView.h"
#include "records/StudyRecordsOfTeacherView.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a filter pop-up told its owner, in order.
class PopOwner : public PopOfStudyRecordsViewDelegate {
  public:
    void dismissThePop_type(PopOfStudyRecordsView&, std::uint32_t type) override {
        heard.push_back("dismiss " + std::to_string(type));
    }
    void indexOfSelect_type(int index, std::uint32_t type) override {
        heard.push_back("pick " + std::to_string(index) + " of " + std::to_string(type));
    }
    // Each row adds a space and its number, so rows {0, 2} of type 3 give "kinds 0 2 of 3", and an
    // empty choice still gives a line, "kinds of 3".
    void indexsOfMutiSelect_type(const std::vector<int>& indexes, std::uint32_t type) override {
        std::string rows;
        for (const int index : indexes) {
            rows += " " + std::to_string(index);
        }
        heard.push_back("kinds" + rows + " of " + std::to_string(type));
    }
    std::vector<std::string> heard;
};

// An owner that implements only the one required operation.
class DismissOnlyOwner : public PopOfStudyRecordsViewDelegate {
  public:
    // One override is enough to create this class, which holds the delegate interface to having
    // default bodies for its other operations.
    void dismissThePop_type(PopOfStudyRecordsView&, std::uint32_t type) override {
        dismissed.push_back(type);
    }
    std::vector<std::uint32_t> dismissed;
};

// What the teacher's list view told its screen.
class RecordViewOwner : public ClassStudyRecordSearchDelegate {
  public:
    void searchOfOrderSelect(std::uint32_t index) override {
        heard.push_back("order " + std::to_string(index));
    }
    void searchOfViewSelect(std::uint32_t index) override {
        heard.push_back("view " + std::to_string(index));
    }
    // The kinds are written as their enum values in the order received, so both a wrong set and a
    // wrong order fail the comparison.
    void searchOfKindsTypeSelcts(const std::vector<LearningRecordType>& kinds) override {
        std::string text = "kinds";
        for (const auto kind : kinds) {
            text += " " + std::to_string(kind);
        }
        heard.push_back(text);
    }
    void teacherHomeDataSelectInIndex(std::int32_t index) override {
        heard.push_back("row " + std::to_string(index));
    }
    std::vector<std::string> heard;
};

class TeacherRecordViewsTest : public ScreenTest {
  protected:
    // A host screen filling the window, without a navigation bar, that the views go into.
    std::shared_ptr<ui::View> host() {
        // Each call makes and shows another screen, so a second shownPop or shownView in one test
        // puts its view on a new host, not beside the earlier one.
        auto screen = std::make_shared<BaseViewController>();
        show(screen);
        return screen->view();
    }
    std::shared_ptr<PopOfStudyRecordsView> shownPop(std::uint32_t type, std::vector<std::string> titles,
                                                    std::vector<std::string> images = {},
                                                    double height = 400) {
        // The width comes from the current device, so a test that needs another profile must call
        // useDevice before this helper.
        const double width = ui::Screen::mainScreen().bounds().size.width;
        auto pop = PopOfStudyRecordsView::initWithFrame({0, 35, width, height});
        pop->setDelegate(popOwner_);
        // The type and titles are set before the pop-up joins the host, and settle then lets
        // layout finish before a test reads marks or heights.
        pop->resetShowType_dataSources_imgResouces(type, std::move(titles), std::move(images));
        host()->addSubview(pop);
        driver.settle();
        return pop;
    }
    // Reads the marks from the table's own selection and not from what was reported, so a test can
    // tell a mark that moved silently from one that was announced.
    static std::vector<int> marked(const PopOfStudyRecordsView& pop) {
        std::vector<int> rows;
        for (const auto& path : pop.tableV()->indexPathsForSelectedRows()) {
            rows.push_back(path.row);
        }
        return rows;
    }
    static std::shared_ptr<ModelLearningRecords> record(const LearningRecordReplies::Student& student) {
        return ModelLearningRecords::fromDictionary(LearningRecordReplies::recordObject(student));
    }
    static std::shared_ptr<CellOfTeacherLearningRecord> row(std::vector<LearningRecordType> kinds,
                                                            const std::string& number = "S001") {
        // The five durations all differ, so a value shown under the wrong kind is noticed: audio
        // 1000 reads "1s" and translation 3600000 reads "1h".
        return CellOfTeacherLearningRecord::initWithStyle_reuseIdentifier_record_withArrayKindsType(
            ui::TableViewCellStyle::Default, "CellOfTeacherLearningRecord",
            record({2001, "李雷", number, 1000, 60000, 120000, 3600000, 5000}), std::move(kinds));
    }

    std::shared_ptr<PopOwner> popOwner_ = std::make_shared<PopOwner>();
};

TEST_F(TeacherRecordViewsTest, ASectionSelectsOnceOnATapUntilItsOwnerUnselectsIt) {
    auto section = SectionsOfSelectView::initWithFrame({0, 0, 106, 34});
    host()->addSubview(section);
    section->setTitle("日视图");
    int calls = 0;
    // The handler runs only when a tap selects. The setSelected(false) calls below must not reach
    // it, or this expectation fails.
    section->setSuccessClickedHandler([&calls](bool selected) {
        EXPECT_TRUE(selected);
        ++calls;
    });

    // Not selectable: no mark, taps ignored, the title stays dark whatever the owner says.
    section->setIsCanSelect(false);
    section->setSelected(true);
    EXPECT_TRUE(section->imgV_icon()->isHidden());
    driver.tap(section->ctrOfView());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(section->lal_title()->textColor(), UIColorHex::colorFontDark());

    section->setIsCanSelect(true);
    // The section has to start unselected here, because a tap on a selected one does nothing and
    // calls would stay 0.
    section->setSelected(false);
    EXPECT_FALSE(section->imgV_icon()->isHidden());
    driver.tap(section->ctrOfView());
    driver.tap(section->ctrOfView());  // already selected: nothing more
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(section->lal_title()->textColor(), UIColorHex::colorNaviTintBg());
    EXPECT_EQ(section->imgV_icon()->image()->name(), "fragment_stu_record_select.png");

    // Unselecting is the owner's job: after it the next tap counts again, taking calls from 1 to
    // 2.
    section->setSelected(false);
    driver.tap(section->ctrOfView());
    EXPECT_EQ(calls, 2);

    // Without a handler a tap still selects.
    section->setSuccessClickedHandler(nullptr);
    section->setSelected(false);
    driver.tap(section->ctrOfView());
    EXPECT_TRUE(section->selected());
    EXPECT_EQ(section->lal_title()->textColor(), UIColorHex::colorNaviTintBg());
}

TEST_F(TeacherRecordViewsTest, APopUpIsFilledMarkedAndSizedByItsType) {
    struct Case {
        ui::DeviceProfile profile;
        std::uint32_t type;
        std::vector<std::string> titles;
        // Upper limit for the list: listHeight is the height of the rows plus any footer, but
        // never more than this.
        double popHeight;
        std::vector<int> marked;
        double listHeight;
        bool footer;
    };
    const std::vector<std::string> kinds = {"音频", "动画", "语音评测", "辅助翻译", "重点词汇"};
    // On the phone a row is 35 high and the footer of the kinds 60, so five kinds need 5 * 35 + 60
    // = 235. That fits into 400, while a pop-up of 200 cuts the list to 200. The tablet uses 60
    // and 100, giving 400. Kinds start with all rows marked, view and order with the first one,
    // and the unknown type 7 with none and no footer.
    const Case cases[] = {
        {ui::DeviceProfile::Phone, PopShowTypeKinds, kinds, 400, {0, 1, 2, 3, 4}, 5 * 35 + 60, true},
        {ui::DeviceProfile::Phone, PopShowTypeKinds, kinds, 200, {0, 1, 2, 3, 4}, 200, true},  // scrolls
        {ui::DeviceProfile::Phone, PopShowTypeView, {"日视图", "周视图", "月视图"}, 400, {0}, 3 * 35, false},
        {ui::DeviceProfile::Phone, PopShowTypeOrder, {"姓名", "学号"}, 400, {0}, 2 * 35, false},
        {ui::DeviceProfile::Phone, 7, {"姓名", "学号"}, 400, {}, 2 * 35, false},
        {ui::DeviceProfile::Tablet, PopShowTypeKinds, kinds, 900, {0, 1, 2, 3, 4}, 5 * 60 + 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " in " + std::to_string(c.popHeight));
        // The profile must be in place before shownPop, which takes the screen width from it and
        // lays the list out.
        useDevice(c.profile);
        const auto pop = shownPop(c.type, c.titles, {}, c.popHeight);
        EXPECT_EQ(marked(*pop), c.marked);
        EXPECT_DOUBLE_EQ(pop->tableV()->frame().size.height, c.listHeight);
        EXPECT_EQ(pop->tableV()->tableFooterView() != nullptr, c.footer);
        EXPECT_EQ(driver.exists("确定"), c.footer);
        // The owner is shared by all cases and not cleared between them, so a report from an
        // earlier case would show here as well.
        EXPECT_THAT(popOwner_->heard, IsEmpty()) << "filling reports nothing";
    }
}

TEST_F(TeacherRecordViewsTest, RowsShowTheirMarkOnlyWhileTheListHoldsThemSelected) {
    const auto pop = shownPop(PopShowTypeKinds, {"音频", "动画"}, {"fragment_stu_record_sound", ""});
    // The cast gives null when the table has no cell for the row or one of another class, so the
    // test stops at the assertion before using it.
    const auto first =
        std::dynamic_pointer_cast<PopOfKindsTypeCell>(pop->tableV()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(first->titleLal()->textColor(), UIColorHex::colorNaviTintBg());
    // Rows of the kinds start marked and the list takes several marks, so this tap removes the
    // mark from the first row and leaves the second alone.
    driver.tap(first);
    EXPECT_EQ(first->accessoryType(), ui::TableViewCellAccessoryType::None);
    EXPECT_EQ(first->titleLal()->textColor(), UIColorHex::colorFontDark());
    EXPECT_THAT(popOwner_->heard, IsEmpty()) << "the kinds report only on 确定";
}

TEST_F(TeacherRecordViewsTest, PicksAreReportedWithTheTypeAndLeavingAsksToBeClosed) {
    auto pop = shownPop(PopShowTypeView, {"日视图", "周视图", "月视图"});
    driver.tap("周视图");
    // A mark set by code replaces the tapped one, row 1, and stays out of the reports: the list
    // below still holds only "pick 1 of 2".
    pop->selectInIndex(2);  // marks without a report
    EXPECT_EQ(marked(*pop), std::vector<int>{2});
    // Three rows of 35 end at 105, so y 300 lies well below them. The pick itself sent no dismiss;
    // only this tap does.
    driver.tapAt(pop, {10, 300}, 1);  // the dimmed area under the list
    EXPECT_THAT(popOwner_->heard, ElementsAre("pick 1 of 2", "dismiss 2"));
    EXPECT_TRUE(pop->superview()) << "the owner removes it, not the pop-up";

    popOwner_->heard.clear();
    pop = shownPop(PopShowTypeKinds, {"音频", "动画", "语音评测"});
    // All three kinds start marked, so tapping the middle one leaves rows 0 and 2 for the first
    // confirmation.
    driver.tap("动画");
    driver.tap("确定");
    // Nothing removed the pop-up after the first "确定", so it can be used again. These taps clear
    // the last two marks, and confirming an empty choice still reports the kinds first and the
    // dismissal second.
    for (const char* title : {"音频", "语音评测"}) {
        driver.tap(title);
    }
    driver.tap("确定");
    EXPECT_THAT(popOwner_->heard, ElementsAre("kinds 0 2 of 3", "dismiss 3", "kinds of 3", "dismiss 3"));

    auto dismissOnly = std::make_shared<DismissOnlyOwner>();
    pop = shownPop(PopShowTypeKinds, {"音频", "动画"});
    // Replaces the delegate that shownPop had set. Confirming must get through an owner without
    // the kinds operation and still deliver the dismissal, with the mark on row 0 kept.
    pop->setDelegate(dismissOnly);
    driver.tap("动画");
    driver.tap("确定");
    EXPECT_EQ(dismissOnly->dismissed, std::vector<std::uint32_t>{3});
    EXPECT_EQ(marked(*pop), std::vector<int>{0});
}

TEST_F(TeacherRecordViewsTest, DurationsRoundDownToSecondsMinutesOrHours) {
    // Times are milliseconds, cut down to one whole unit. The values sit on both sides of each
    // change of unit: 59999 is 59.999 seconds and reads "59s", 60000 turns to minutes, 3599999
    // stays at "59min", and 5400000, an hour and a half, reads "1h".
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0s"},          {999, "0s"},     {59999, "59s"},  {60000, "1min"},
        {3599999, "59min"}, {3600000, "1h"}, {5400000, "1h"},
    };
    for (const auto& [time, shown] : cases) {
        const auto item = RecordItem::initWithFrame_icon_time_withBetween({0, 0, 60, 52}, "x.png", time, 8);
        EXPECT_EQ(item->timeStr(), shown) << time;
        EXPECT_EQ(item->time_lal()->text(), shown);
    }
}

TEST_F(TeacherRecordViewsTest, ARowPlacesTheChosenKindsInColumnsAndLines) {
    struct Case {
        ui::DeviceProfile profile;
        std::vector<LearningRecordType> kinds;
        std::vector<std::pair<int, int>> audioMovSpchTrWord;  // column, line; -1 absent
        double boxHeight;
        double rowHeight;
    };
    const auto none = std::pair{-1, -1};
    // Lets the table below name kinds by number, including 5, which has no item in the row.
    const auto k = [](int kind) { return static_cast<LearningRecordType>(kind); };
    const Case cases[] = {
        {ui::DeviceProfile::Phone, {k(0), k(1), k(2)}, {{0, 0}, {1, 0}, {2, 0}, none, none}, 60, 80},
        {ui::DeviceProfile::Phone,
         {k(0), k(1), k(2), k(3), k(4)},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}},
         120,
         140},
        {ui::DeviceProfile::Phone,
         {k(1), k(2), k(3), k(4)},
         {none, {0, 0}, {1, 0}, {2, 0}, {0, 1}},
         120,
         140},
        {ui::DeviceProfile::Phone, {k(0), k(5), k(1)}, {{0, 0}, {2, 0}, none, none, none}, 60, 80},
        {ui::DeviceProfile::Phone, {}, {none, none, none, none, none}, 60, 80},
        {ui::DeviceProfile::Tablet,
         {k(0), k(1), k(2), k(3), k(4)},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         120 * 1024.0 / 1024,
         120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kinds.size()) + " kinds");
        useDevice(c.profile);
        // The row is measured straight after creation, without a host or a layout pass, so its
        // items must get their frames while it is being built.
        const auto cell = row(c.kinds);
        EXPECT_DOUBLE_EQ(cell->mainView()->frame().size.height, c.boxHeight);
        EXPECT_DOUBLE_EQ(
            CellOfTeacherLearningRecord::heightOfLearningRecord(static_cast<int>(c.kinds.size())),
            c.rowHeight);
        // The order matches audioMovSpchTrWord and the enum values 0 to 4, so one index serves
        // both arrays.
        const std::shared_ptr<RecordItem> items[] = {cell->item_audio(), cell->item_mov(), cell->item_spch(),
                                                     cell->item_tr(), cell->item_word()};
        const std::vector<std::shared_ptr<RecordItem>> present = {items[0], items[1], items[2], items[3],
                                                                  items[4]};
        double firstX = 0;
        double columnWidth = 0;
        double firstY = 0;
        // Takes the first item present as the origin for the position checks. For an empty list of
        // kinds the zeros stay, but the loop below then skips every kind and never uses them.
        for (const auto& item : present) {
            if (item) {
                firstX = item->frame().origin.x;
                columnWidth = item->frame().size.width;
                firstY = item->frame().origin.y;
                break;
            }
        }
        for (std::size_t kind = 0; kind < 5; ++kind) {
            const auto [column, line] = c.audioMovSpchTrWord[kind];
            // A wrong presence ends the test here, because a column of -1 would make the position
            // checks meaningless.
            ASSERT_EQ(items[kind] != nullptr, column >= 0) << "kind " << kind;
            if (!items[kind]) {
                continue;
            }
            // Columns are counted from the first kind shown, which here is always in column 0.
            EXPECT_DOUBLE_EQ(items[kind]->frame().origin.x, firstX + column * columnWidth) << "kind " << kind;
            // Only whether the item is lower than the first one is checked, not by how much.
            EXPECT_EQ(items[kind]->frame().origin.y > firstY, line == 1) << "kind " << kind;
        }
    }
}

TEST_F(TeacherRecordViewsTest, ARowShowsTheStudentAndTheDefaultHeadForAMissingPicture) {
    const auto cell = row({LearningRecordTypeAudio, LearningRecordTypeTranslation});
    host()->addSubview(cell);
    cell->setFrame({0, 0, 320, 80});
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"李雷", "S001", "1s", "1h"}));
    EXPECT_EQ(cell->imgV_headUrl()->imageView()->image()->name(), "default_user_img.png");

    // An empty number leaves the labels only their margin wide.
    const auto unnumbered = row({LearningRecordTypeAudio}, "");
    EXPECT_DOUBLE_EQ(unnumbered->lal_name()->frame().size.width, 5);
    EXPECT_DOUBLE_EQ(unnumbered->lal_studentNo()->frame().size.width, 5);

    LearningRecordReplies::Student blank{7};
    // Covers two forms of missing data, keys sent as null and a key left out altogether. The row
    // must still be built, with the default head, a blank name and "0s".
    blank.nullKeys = {"headUrl", "studentName", "audio"};
    blank.missingKeys = {"studentNo"};
    const auto blankRow =
        CellOfTeacherLearningRecord::initWithStyle_reuseIdentifier_record_withArrayKindsType(
            ui::TableViewCellStyle::Default, "CellOfTeacherLearningRecord", record(blank),
            {LearningRecordTypeAudio});
    EXPECT_EQ(blankRow->imgV_headUrl()->imageView()->image()->name(), "default_user_img.png");
    EXPECT_EQ(blankRow->lal_name()->text(), "");
    EXPECT_EQ(blankRow->item_audio()->timeStr(), "0s");
}

class TeacherRecordViewTest : public TeacherRecordViewsTest {
  protected:
    std::shared_ptr<StudyRecordsOfTeacherView> shownView(bool withRows = true) {
        auto recordView = StudyRecordsOfTeacherView::initWithFrame({0, 0, 320, 455});
        recordView->setDelegate(owner_);
        // All five kinds are chosen, so a phone row starts with two lines and is 140 high.
        recordView->setArray_selectKindsType({LearningRecordTypeAudio, LearningRecordTypeVideo,
                                              LearningRecordTypeVoiceEvaluation,
                                              LearningRecordTypeTranslation, LearningRecordTypeWord});
        host()->addSubview(recordView);
        // Without rows the reload is never called, so the view is seen as it is before its first
        // data arrives.
        if (withRows) {
            StudyRecordsOfTeacherView::Records rows;
            for (const auto& student : LearningRecordReplies::numberedStudents(2)) {
                rows.push_back(record(student));
            }
            recordView->reloadStudyRecordsData(rows);
        }
        testing::waitForIdle();
        return recordView;
    }
    std::shared_ptr<RecordViewOwner> owner_ = std::make_shared<RecordViewOwner>();
};

TEST_F(TeacherRecordViewTest, TheListAndTheEmptyPictureTakeTurns) {
    const auto recordView = shownView(false);
    EXPECT_THAT(driver.snapshot(), ShowsText("没有查询到数据"));
    EXPECT_TRUE(recordView->tableV_studyRecord()->isHidden());
    EXPECT_THAT(driver.snapshot(), ShowsText("日期：2026-03-02"));

    recordView->reloadStudyRecordsData({record(LearningRecordReplies::numberedStudents(1)[0])});
    testing::waitForIdle();
    EXPECT_FALSE(driver.exists("没有查询到数据"));
    EXPECT_EQ(recordView->tableV_studyRecord()->numberOfRowsInSection(0), 1);
    // Tapping a row passes its index to the screen, counted from 0.
    driver.tap("学生1");
    EXPECT_THAT(owner_->heard, ElementsAre("row 0"));
}

TEST_F(TeacherRecordViewTest, ChoicesRetitleTheirSectionCloseThePopUpAndAreReported) {
    const auto recordView = shownView();
    driver.tap("智能排序");
    EXPECT_EQ(recordView->cur_showPop(), recordView->popOfOrderType());
    // "学号" is the second row, reported as "order 1". Unlike the bare pop-up in the tests above,
    // the one inside the list view is taken off the screen at once.
    driver.tap("学号");
    EXPECT_FALSE(recordView->popOfOrderType()->superview());
    EXPECT_FALSE(recordView->isShowInPop());
    EXPECT_FALSE(recordView->secitonOfOrderType()->selected());
    EXPECT_EQ(recordView->secitonOfOrderType()->title(), "学号");

    // Opening another pop-up closes the open one and unselects the other sections.
    driver.tap("学号");  // the section, now titled so
    driver.tap(recordView->sectionOfViewType()->ctrOfView());
    EXPECT_FALSE(recordView->popOfOrderType()->superview());
    EXPECT_FALSE(recordView->secitonOfOrderType()->selected());
    EXPECT_TRUE(recordView->sectionOfViewType()->selected());
    driver.tap("月视图");
    EXPECT_EQ(recordView->sectionOfViewType()->title(), "月视图");
    // The order list was opened twice but appears once: being closed by another section's list
    // counts as no choice.
    EXPECT_THAT(owner_->heard, ElementsAre("order 1", "view 2"));
}

TEST_F(TeacherRecordViewTest, ConfirmedKindsRebuildEveryRow) {
    const auto recordView = shownView();
    // Measured before the choice, since the same row is laid out again once the kinds are
    // confirmed.
    const double fiveKindsRow = recordView->tableV_studyRecord()->rectForRowAtIndexPath({0, 0}).size.height;
    driver.tap("类型");
    driver.tap("辅助翻译");
    driver.tap("重点词汇");
    // Rows 3 and 4 were unmarked, leaving kinds 0, 1 and 2. Three kinds fit on one line, so the
    // row shrinks from 140 to 80. The section keeps its title "类型", unlike order and view, which
    // take the title of the picked row.
    driver.tap("确定");
    EXPECT_THAT(owner_->heard, ElementsAre("kinds 0 1 2"));
    EXPECT_EQ(recordView->sectionOfKindsType()->title(), "类型");
    EXPECT_FALSE(recordView->sectionOfKindsType()->selected());
    const auto cell = std::dynamic_pointer_cast<CellOfTeacherLearningRecord>(
        recordView->tableV_studyRecord()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->array_kindsType().size(), 3u);
    EXPECT_FALSE(cell->item_tr());
    EXPECT_DOUBLE_EQ(fiveKindsRow, 140);
    EXPECT_DOUBLE_EQ(recordView->tableV_studyRecord()->rectForRowAtIndexPath({0, 0}).size.height, 80);

    // On a tablet a row keeps its height whatever the kinds.
    useDevice(ui::DeviceProfile::Tablet);
    const auto tabletView = shownView();
    tabletView->setArray_selectKindsType({LearningRecordTypeAudio});
    // The list sets its own tablet height of 150, which differs from the 120 that
    // heightOfLearningRecord returns for a tablet.
    EXPECT_DOUBLE_EQ(tabletView->tableV_studyRecord()->rectForRowAtIndexPath({0, 0}).size.height, 150);
    // The profile goes back to the phone before the next view is built. The owner stays the same,
    // so its earlier report remains first in the final comparison.
    useDevice(ui::DeviceProfile::Phone);
    const auto phoneView = shownView();

    // Leaving the kinds without 确定 keeps the marks for the next opening, and reports nothing.
    driver.tap("类型");
    driver.tap("音频");
    // The phone list is at most 5 * 35 + 60 = 235 high, so y 380 falls under it. Audio, row 0, was
    // unmarked just before, and the later confirmation reports 1 2 3 4.
    driver.tapAt(phoneView->popOfKindsType(), {10, 380}, 1);
    driver.tap("类型");
    driver.tap("确定");
    EXPECT_THAT(owner_->heard, ElementsAre("kinds 0 1 2", "kinds 1 2 3 4"));
}

}  // namespace
}  // namespace parlivo::testing
