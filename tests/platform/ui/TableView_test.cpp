/*
 * Exercises a table view inside a test window: which rows get cells, how cells and headers are
 * reused, where everything is placed, and how selection, swipes, editing and batch updates behave.
 * A test fills a data source, hands it to the table through `use`, acts by code or by simulated
 * touch, and then compares the table's answers with what the source and the delegate logged. The
 * logs are cleared between steps, so each expectation covers the last step alone. Unless a test
 * says otherwise, the table is 320 by 440 points with rows 44 high, which gives ten full rows.
 */
#include "platform/ui/TableView.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/TableViewRowAction.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchDispatch.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using testing::makeWindow;

// Counts the cells made and how often each is prepared for reuse.
class RowCell : public TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    // The base class runs first so that the cell is really reset; the count only comes on top of
    // that.
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++reuses;
    }
    int reuses = 0;
};

// A row that passes every touch on to the table (its hit test answers none).
class PassingCell : public TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    // With no view answering inside the row, the table has to work out the row from the position
    // of the touch.
    std::shared_ptr<View> hitTest(Point) override { return nullptr; }
};

// Rows of texts in sections; logs every row it is asked for.
template <class Base>
class RowsOf : public Base {
  public:
    // The base class is a template parameter so that the same rows can serve a plain data source
    // and one that takes edits.
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
    int tableView_numberOfRowsInSection(TableView&, int section) override {
        return static_cast<int>(sections[section].size());
    }
    std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& table,
                                                                   const IndexPath& at) override {
        // Logged before the cell is dequeued, so the list shows exactly which rows the table asked
        // for, in order.
        asked.push_back(at);
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("row", at);
        cell->textLabel()->setText(sections[at.section][at.row]);
        return cell;
    }
    std::optional<std::string> tableView_titleForHeaderInSection(TableView&, int section) override {
        // The list may be shorter than the number of sections; a section past its end has no
        // title, just like one set to nullopt.
        return section < static_cast<int>(headers.size()) ? headers[section] : std::nullopt;
    }
    std::optional<std::string> tableView_titleForFooterInSection(TableView&, int section) override {
        return section < static_cast<int>(footers.size()) ? footers[section] : std::nullopt;
    }
    bool tableView_canEditRowAtIndexPath(TableView&, const IndexPath& at) override {
        // Rows can be edited unless a test locks them.
        return !locked.count(at);
    }

    std::vector<std::vector<std::string>> sections;
    std::vector<std::optional<std::string>> headers;
    std::vector<std::optional<std::string>> footers;
    std::set<IndexPath> locked;
    std::vector<IndexPath> asked;
};
using Rows = RowsOf<TableViewDataSource>;

// Deletes its rows when the user confirms.
class EditableRows : public RowsOf<TableViewEditingDataSource> {
  public:
    void tableView_commitEditingStyle_forRowAtIndexPath(TableView& table, TableViewCellEditingStyle style,
                                                        const IndexPath& at) override {
        // Recorded for every style, but only a deletion changes the rows; an insertion leaves the
        // data as it was.
        commits.emplace_back(style, at);
        if (style == TableViewCellEditingStyle::Delete) {
            // The data must shrink before the table is told, because the table compares its own
            // count after the change with the source's and throws when they differ.
            sections[at.section].erase(sections[at.section].begin() + at.row);
            table.deleteRowsAtIndexPaths_withRowAnimation({at}, TableViewRowAnimation::Automatic);
        }
    }
    std::vector<std::pair<TableViewCellEditingStyle, IndexPath>> commits;
};

// Each text carries its original index, so a row that has moved can be recognised: after row 2 is
// deleted, the text at row 2 reads "row 3".
std::vector<std::string> numbered(int count, const std::string& prefix = "row ") {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(prefix + std::to_string(i));
    }
    return texts;
}

// Logs the selection calls; heights and choices are set per test.
class DelegateLog : public TableViewDelegate {
  public:
    std::optional<double> tableView_heightForRowAtIndexPath(TableView&, const IndexPath& at) override {
        const auto found = rowHeights.find(at);
        // No entry means no opinion, and the table then uses its own height for the row.
        return found == rowHeights.end() ? std::nullopt : std::optional<double>(found->second);
    }
    std::optional<double> tableView_heightForHeaderInSection(TableView&, int section) override {
        const auto found = headerHeights.find(section);
        return found == headerHeights.end() ? std::nullopt : std::optional<double>(found->second);
    }
    std::optional<IndexPath> tableView_willSelectRowAtIndexPath(TableView&, const IndexPath& at) override {
        calls.push_back("will " + toString(at));
        const auto found = redirects.find(at);
        // There are three outcomes: without an entry the row itself is selected, an entry of
        // nullopt refuses the selection, and an entry with a path selects that row instead.
        return found == redirects.end() ? std::optional<IndexPath>(at) : found->second;
    }
    void tableView_didSelectRowAtIndexPath(TableView&, const IndexPath& at) override {
        calls.push_back("did " + toString(at));
    }
    void tableView_didDeselectRowAtIndexPath(TableView&, const IndexPath& at) override {
        calls.push_back("deselect " + toString(at));
    }
    std::optional<std::string> tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(
        TableView&, const IndexPath&) override {
        // While this is nullopt the delete button shows its standard title, "Delete".
        return deleteTitle;
    }
    TableViewCellEditingStyle tableView_editingStyleForRowAtIndexPath(TableView&,
                                                                      const IndexPath& at) override {
        return inserting.count(at) ? TableViewCellEditingStyle::Insert : TableViewCellEditingStyle::Delete;
    }
    std::vector<std::shared_ptr<TableViewRowAction>> tableView_editActionsForRowAtIndexPath(
        TableView&, const IndexPath& at) override {
        const auto found = editActions.find(at);
        // An empty list leaves the row with the ordinary delete button.
        return found == editActions.end() ? std::vector<std::shared_ptr<TableViewRowAction>>()
                                          : found->second;
    }

    std::map<IndexPath, double> rowHeights;
    std::map<int, double> headerHeights;
    // The inner optional matters: a key holding nullopt is a refusal, which differs from having no
    // key at all.
    std::map<IndexPath, std::optional<IndexPath>> redirects;
    std::optional<std::string> deleteTitle;
    std::set<IndexPath> inserting;
    std::map<IndexPath, std::vector<std::shared_ptr<TableViewRowAction>>> editActions;
    std::vector<std::string> calls;
};

class TableViewTest : public parlivo::testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        window->addSubview(table);
        // Every data source here except Empty dequeues under "row", so the class has to be known
        // before a source is set and laid out.
        table->registerClass_forCellReuseIdentifier<RowCell>("row");
        table->setDelegate(log);
    }
    // The layout pass brings the visible cells into being, so a test can look them up right after
    // this call. Fill the source beforehand, since its counts are read here.
    void use(const std::shared_ptr<TableViewDataSource>& source) {
        table->setDataSource(source);
        window->layoutIfNeeded();
    }
    std::string textAt(const IndexPath& at) {
        const auto cell = table->cellForRowAtIndexPath(at);
        // A row that has no cell, for instance because it is scrolled out of view, gives "(none)"
        // instead of a null dereference.
        return cell ? cell->textLabel()->text() : "(none)";
    }
    // A finger on the row, at its centre on the window.
    void tapRow(const IndexPath& at) {
        window->layoutIfNeeded();
        // The row's rectangle is in content coordinates; converting it to the window takes the
        // current scroll offset into account. The row must be in view for the touch to land on it.
        const Rect rect = table->convertRect_toView(table->rectForRowAtIndexPath(at), nullptr);
        TouchDispatch::tap(*window, rect.center());
    }
    // Saves writing out the section in the many expectations that concern section 0 alone.
    std::vector<IndexPath> rowsInSectionZero(std::initializer_list<int> rows) {
        std::vector<IndexPath> paths;
        for (const int row : rows) {
            paths.push_back({0, row});
        }
        return paths;
    }

    std::shared_ptr<testing::TestWindow> window = makeWindow();
    std::shared_ptr<TableView> table = TableView::create({0, 0, 320, 440});
    std::shared_ptr<DelegateLog> log = std::make_shared<DelegateLog>();
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<EditableRows> editable = std::make_shared<EditableRows>();
};

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndScrollingReusesThoseThatLeave) {
    rows->sections = {numbered(100)};
    use(rows);
    EXPECT_EQ(table->contentSize(), (Size{320, 4400}));
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsInSectionZero({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(rows->asked, rowsInSectionZero({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 10}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame(), (Rect{0, 132, 320, 44}));
    // Remembers the ten cells made for rows 0 to 9, to tell later whether a cell is one of them or
    // a new one.
    std::set<TableViewCell*> made;
    for (const auto& cell : table->visibleCells()) {
        made.insert(cell.get());
    }

    rows->asked.clear();
    // Row 0 still shows its lower half, so no cell is free yet and row 10 needs an eleventh.
    table->scrollBy({0, 22});  // row 10 now shows its top half
    EXPECT_EQ(rows->asked, rowsInSectionZero({10}));
    EXPECT_EQ(table->visibleCells().size(), 11u);

    rows->asked.clear();
    table->scrollBy({0, 198});  // offset 220: rows 5 to 14
    // 220 / 44 = 5 rows have left at the top. Row 10 already has its cell, so only rows 11 to 14
    // are asked for, and the five freed cells are enough for them.
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsInSectionZero({5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(rows->asked, rowsInSectionZero({11, 12, 13, 14}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    EXPECT_EQ(textAt({0, 14}), "row 14");
    // The rows that came into view took the cells of those that left.
    for (const int row : {11, 12, 13, 14}) {
        const auto cell = std::dynamic_pointer_cast<RowCell>(table->cellForRowAtIndexPath({0, row}));
        EXPECT_TRUE(made.count(cell.get())) << row;
        // One means the cell was prepared once, on its way from its old row to this one.
        EXPECT_EQ(cell->reuses, 1) << row;
        EXPECT_EQ(cell->superview(), table);
    }

    // With None the table scrolls just far enough to show the row; the last row ends at 4400, so
    // the offset becomes 4400 - 440 = 3960.
    table->scrollToRowAtIndexPath_atScrollPosition_animated({0, 99}, TableViewScrollPosition::None, false);
    EXPECT_EQ(table->contentOffset().y, 4400 - 440);
    EXPECT_EQ(textAt({0, 99}), "row 99");
}

TEST_F(TableViewTest, OutsideAWindowRowsSetInCodeWaitForTheLayoutPass) {
    rows->sections = {numbered(100)};
    use(rows);
    // Taken out of the window after its first layout, so the table already knows its rows and can
    // compute offsets without asking for cells.
    table->removeFromSuperview();
    rows->asked.clear();
    table->selectRowAtIndexPath_animated_scrollPosition(IndexPath{0, 50}, false,
                                                        TableViewScrollPosition::Top);
    // The offset changes at once, to 2200, while the cells for that place wait.
    EXPECT_EQ(table->contentOffset().y, 50 * 44);
    EXPECT_TRUE(rows->asked.empty());

    window->addSubview(table);
    window->layoutIfNeeded();
    EXPECT_EQ(rows->asked, rowsInSectionZero({50, 51, 52, 53, 54, 55, 56, 57, 58, 59}));
    // The selection was made while the row had no cell, so the table has to remember it and apply
    // it when the cell arrives.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 50})->isSelected());
}

TEST_F(TableViewTest, ScrollPositionsPlaceTheRowWithinTheContent) {
    rows->sections = {numbered(30)};
    use(rows);
    struct Case {
        int row;
        TableViewScrollPosition position;
        double offset;
    };
    // The order of the cases matters, as None starts from the offset the case before left. Row 10
    // spans 440 to 484: Middle gives 440 - (440 - 44) / 2 = 242, Bottom gives 484 - 440 = 44. Row
    // 1 at Bottom would be negative and becomes 0; row 29 at Top stops at 1320 - 440 = 880. From
    // there row 12 is above the view and scrolls to its top, 528, where row 14 is already visible.
    // Row 15 ends at 704, below the view that starts at 132, so the offset is 704 - 440 = 264.
    for (const Case& c :
         {Case{10, TableViewScrollPosition::Top, 440}, Case{10, TableViewScrollPosition::Middle, 242},
          Case{10, TableViewScrollPosition::Bottom, 44}, Case{1, TableViewScrollPosition::Bottom, 0},
          Case{29, TableViewScrollPosition::Top, 880}, Case{12, TableViewScrollPosition::None, 528},
          Case{14, TableViewScrollPosition::None, 528}, Case{3, TableViewScrollPosition::None, 132},
          Case{15, TableViewScrollPosition::None, 264}}) {
        table->scrollToRowAtIndexPath_atScrollPosition_animated({0, c.row}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset) << c.row;
        EXPECT_NE(table->cellForRowAtIndexPath({0, c.row}), nullptr) << c.row;
    }
}

TEST_F(TableViewTest, ReloadsAskOnlyForTheRowsNamed) {
    rows->sections = {numbered(5)};
    use(rows);
    const auto second = table->cellForRowAtIndexPath({0, 1});
    rows->asked.clear();

    rows->sections[0][3] = "changed";
    table->reloadRowsAtIndexPaths_withRowAnimation({{0, 3}}, TableViewRowAnimation::None);
    EXPECT_EQ(rows->asked, rowsInSectionZero({3}));
    EXPECT_EQ(textAt({0, 3}), "changed");
    // The same cell object is still there, so reloading row 3 did not disturb its neighbours.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), second);

    rows->asked.clear();
    // The source changes first and the reload follows, as the table learns of the new count only
    // through the reload.
    rows->sections[0].pop_back();
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(rows->asked, rowsInSectionZero({0, 1, 2, 3}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4}), nullptr);
}

TEST_F(TableViewTest, HeightsComeFromTheDelegateElseTheTable) {
    struct Case {
        const char* name;
        TableViewStyle style;
        bool delegateHeights;
        // Section 0 header, rows 0 to 2, footer; section 1 header, row 0, footer; content.
        std::vector<double> tops;
        double content;
    };
    // Section 0 is titled "A" at its head, section 1 "Z" at its foot; the delegate makes row
    // [0, 1] 80 high and section 1's header almost nothing.
    for (const Case& c : {
             Case{"plain", TableViewStyle::Plain, false, {0, 22, 66, 110, 154, 154, 154, 198}, 220},
             Case{"plain, delegate",
                  TableViewStyle::Plain,
                  true,
                  {0, 22, 66, 146, 190, 190, 190.0001, 234.0001},
                  256.0001},
             Case{"grouped", TableViewStyle::Grouped, false, {0, 35, 79, 123, 167, 184.5, 219.5, 263.5}, 281},
             Case{"grouped, delegate",
                  TableViewStyle::Grouped,
                  true,
                  {0, 35, 79, 159, 203, 220.5, 220.5001, 264.5001},
                  282.0001},
         }) {
        auto sized = TableView::create({0, 0, 320, 440}, c.style);
        // Each case gets a table of its own because the style is given on creation.
        window->addSubview(sized);
        auto heights = std::make_shared<DelegateLog>();
        if (c.delegateHeights) {
            heights->rowHeights[{0, 1}] = 80;
            heights->headerHeights[1] = 0.0001;
        }
        sized->setDelegate(heights);
        sized->registerClass_forCellReuseIdentifier<RowCell>("row");
        rows->sections = {numbered(3), numbered(1)};
        rows->headers = {"A", std::nullopt};
        rows->footers = {std::nullopt, "Z"};
        sized->setDataSource(rows);
        const std::vector<double> tops{
            sized->rectForHeaderInSection(0).minY(),     sized->rectForRowAtIndexPath({0, 0}).minY(),
            sized->rectForRowAtIndexPath({0, 1}).minY(), sized->rectForRowAtIndexPath({0, 2}).minY(),
            sized->rectForFooterInSection(0).minY(),     sized->rectForHeaderInSection(1).minY(),
            sized->rectForRowAtIndexPath({1, 0}).minY(), sized->rectForFooterInSection(1).minY()};
        ASSERT_EQ(tops.size(), c.tops.size());
        for (std::size_t i = 0; i < tops.size(); ++i) {
            // Compared with a small tolerance, since sums with 0.0001 in them are not exact in
            // floating point.
            EXPECT_DOUBLE_EQ(tops[i], c.tops[i]) << c.name << " #" << i;
        }
        EXPECT_DOUBLE_EQ(sized->contentSize().height, c.content) << c.name;
        // Section 0 starts at 0, so the top of section 1's header is also its height.
        EXPECT_EQ(sized->rectForSection(0), (Rect{0, 0, 320, c.tops[5]})) << c.name;
        // Removed so that the tables of earlier cases do not pile up in the window.
        sized->removeFromSuperview();
    }
}

TEST_F(TableViewTest, TitledHeadersShowTheirTitleAndFloatInAPlainTable) {
    rows->sections = {numbered(12), numbered(12)};
    rows->headers = {"第一单元", "第二单元"};
    auto banner = View::create({0, 0, 10, 100});
    table->setTableHeaderView(banner);
    table->setTableFooterView(View::create({0, 0, 10, 30}));
    use(rows);
    // The table stretches the banner from 10 points to its own width and keeps the height of 100.
    EXPECT_EQ(banner->frame(), (Rect{0, 0, 320, 100}));
    // Each section takes 22 + 12 * 44 = 550 points, so the footer starts at 100 + 1100 = 1200.
    EXPECT_EQ(table->tableFooterView()->frame(), (Rect{0, 100 + 2 * (22 + 12 * 44), 320, 30}));
    const auto header = std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->textLabel()->text(), "第一单元");
    EXPECT_EQ(header->frame(), (Rect{0, 100, 320, 22}));
    EXPECT_EQ(table->headerViewForSection(1), nullptr);  // below the visible area

    // Row 0 spans 122 to 166 and is gone by now, while the header stays at the top of the visible
    // area.
    table->setContentOffset({0, 300});  // section 0 passes under its header
    EXPECT_EQ(header->frame(), (Rect{0, 300, 320, 22}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    table->setContentOffset({0, 640});  // the end of section 0 (at 650) pushes it up
    // The header may not leave its section, so it stops at 650 - 22 = 628, 12 points above the
    // visible top.
    EXPECT_EQ(header->frame(), (Rect{0, 628, 320, 22}));
    EXPECT_EQ(table->headerViewForSection(1)->frame(), (Rect{0, 650, 320, 22}));
    // The rectangle from the table is the header's resting place; floating moves only the view.
    EXPECT_EQ(table->rectForHeaderInSection(0), (Rect{0, 100, 320, 22}));
}

// Section headers dequeued by identifier; counts the views made and prepared for reuse.
class ReusedHeader : public TableViewHeaderFooterView {
  public:
    using TableViewHeaderFooterView::TableViewHeaderFooterView;
    void prepareForReuse() override { ++reuses; }
    int reuses = 0;
};

class DequeuingHeaders : public DelegateLog {
  public:
    // Before a class is registered the dequeue gives null, hence the check; the null is then
    // passed on to the table as it is.
    std::shared_ptr<View> tableView_viewForHeaderInSection(TableView& table, int section) override {
        auto header = table.dequeueReusableHeaderFooterViewWithIdentifier("header");
        if (header) {
            header->textLabel()->setText("section " + std::to_string(section));
        }
        return header;
    }
    std::optional<double> tableView_heightForHeaderInSection(TableView&, int) override { return 30; }
};

TEST_F(TableViewTest, HeaderViewsLeavingTheScreenAreHandedOutAgainByIdentifier) {
    // Unlike the dequeue of a cell for an index path, an unknown identifier gives null here and
    // does not throw.
    EXPECT_EQ(table->dequeueReusableHeaderFooterViewWithIdentifier("header"), nullptr);
    // Registered before the delegate is set, so that its first request for a header already finds
    // the class.
    table->registerClass_forHeaderFooterViewReuseIdentifier<ReusedHeader>("header");
    const auto headers = std::make_shared<DequeuingHeaders>();
    table->setDelegate(headers);
    // A header of 30 and two rows of 44 make 118.
    rows->sections = std::vector<std::vector<std::string>>(20, numbered(2));  // 118 points each
    use(rows);
    const auto first = std::dynamic_pointer_cast<ReusedHeader>(table->headerViewForSection(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->reuseIdentifier(), "header");

    // Offset 1180 is the top of section 10, and the view reaches to 1620. Section 13 starts at
    // 1534 and shows, section 14 at 1652 does not. At the top of the table sections 0 to 3 were
    // showing, so four headers are free for the four that come.
    table->setContentOffset({0, 118 * 10});  // sections 10 to 13 show: the ones that left serve them
    const auto later = std::dynamic_pointer_cast<ReusedHeader>(table->headerViewForSection(13));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->textLabel()->text(), "section 13");
    // A count of one shows that this view served another section before.
    EXPECT_EQ(later->reuses, 1);

    // A reload hands the same views out again.
    std::set<View*> shown;
    for (const int section : {10, 11, 12, 13}) {
        shown.insert(table->headerViewForSection(section).get());
    }
    table->reloadData();
    window->layoutIfNeeded();
    for (const int section : {10, 11, 12, 13}) {
        EXPECT_TRUE(shown.count(table->headerViewForSection(section).get())) << section;
    }
}

TEST_F(TableViewTest, TapsSelectOneRowAtATimeAsTheDelegateAllows) {
    rows->sections = {numbered(6)};
    use(rows);
    tapRow({0, 1});
    tapRow({0, 2});
    // The old row is deselected between the question and the announcement, after the delegate has
    // agreed to the new row.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"will [0, 1]", "did [0, 1]", "will [0, 2]",
                                                    "deselect [0, 1]", "did [0, 2]"}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), rowsInSectionZero({2}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isHighlighted());

    log->calls.clear();
    log->redirects[{0, 3}] = std::nullopt;     // refused
    log->redirects[{0, 4}] = IndexPath{0, 5};  // redirected
    tapRow({0, 3});
    // A refusal leaves the earlier selection in place, so row 2 is not deselected either.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    tapRow({0, 4});
    // The question names the row under the finger, the announcement the row that was really
    // selected.
    EXPECT_EQ(log->calls,
              (std::vector<std::string>{"will [0, 3]", "will [0, 4]", "deselect [0, 2]", "did [0, 5]"}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), rowsInSectionZero({5}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 4})->isSelected());

    log->calls.clear();
    table->setAllowsSelection(false);
    tapRow({0, 0});
    // With selection off the delegate is not even asked.
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(TableViewTest, MultipleSelectionTogglesRowsAndSurvivesReuse) {
    rows->sections = {numbered(40)};
    use(rows);
    table->setAllowsMultipleSelection(true);
    tapRow({0, 1});
    tapRow({0, 3});
    // Row 1 is already selected, so this tap takes it out. The log shows a single "deselect" for
    // it, with no "will" before it.
    tapRow({0, 1});
    EXPECT_EQ(log->calls, (std::vector<std::string>{"will [0, 1]", "did [0, 1]", "will [0, 3]", "did [0, 3]",
                                                    "deselect [0, 1]"}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), rowsInSectionZero({3}));

    // The selected cell goes for reuse, and comes back unselected for another row; the row
    // keeps its selection when it shows again.
    table->setContentOffset({0, 440});
    for (const auto& cell : table->visibleCells()) {
        EXPECT_FALSE(cell->isSelected()) << *table->indexPathForCell(*cell);
    }
    table->setContentOffset({0, 0});
    // The table holds the selection by row and puts it back on whichever cell now serves the row.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
}

TEST_F(TableViewTest, SelectingInCodeTellsNoOneAndCanScroll) {
    rows->sections = {numbered(30)};
    use(rows);
    table->selectRowAtIndexPath_animated_scrollPosition(IndexPath{0, 20}, false,
                                                        TableViewScrollPosition::Top);
    EXPECT_EQ(table->contentOffset().y, 880);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 20})->isSelected());
    // None leaves the scroll position alone, and selecting row 21 replaces row 20, since multiple
    // selection is off.
    table->selectRowAtIndexPath_animated_scrollPosition(IndexPath{0, 21}, false,
                                                        TableViewScrollPosition::None);
    EXPECT_EQ(table->indexPathsForSelectedRows(), rowsInSectionZero({21}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 20})->isSelected());
    table->deselectRowAtIndexPath_animated({0, 21}, true);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    table->selectRowAtIndexPath_animated_scrollPosition(IndexPath{0, 2}, false,
                                                        TableViewScrollPosition::None);
    // A full reload drops the selection, unlike the batch updates tested further down, which carry
    // it along.
    table->reloadData();
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    // This covers the whole test: selecting, replacing, deselecting and reloading in code all
    // passed without a call to the delegate.
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(TableViewTest, AButtonInACellKeepsItsTapFromTheRow) {
    rows->sections = {numbered(3)};
    use(rows);
    auto play = Button::create({250, 5, 60, 34});
    int presses = 0;
    play->addTarget(play, TouchUpInside, [&](Control&) { ++presses; });
    table->cellForRowAtIndexPath({0, 1})->contentView()->addSubview(play);
    // Row 1 spans 44 to 88, so the tap falls 22 points into the row, within the button's 5 to 39,
    // and x 280 lies between its 250 and 310.
    TouchDispatch::tap(*window, {280, 66});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(log->calls.empty());
    TouchDispatch::tap(*window, {100, 66});  // the row's label passes the tap to the row
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
}

TEST_F(TableViewTest, ARecogniserInACellThatCancelsTheTouchSelectsNothing) {
    rows->sections = {numbered(3)};
    use(rows);
    auto doubleTap = std::make_shared<TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    int recognised = 0;
    doubleTap->addTarget(doubleTap, [&](GestureRecognizer&) { ++recognised; });
    const auto cell = table->cellForRowAtIndexPath({0, 1});
    cell->addGestureRecognizer(doubleTap);
    // Two taps on row 1 satisfy the recogniser, which takes the touch away from the row.
    TouchDispatch::tap(*window, {100, 66}, 2);  // the row sees the touch begin, then cancelled
    EXPECT_EQ(recognised, 1);
    // The cancelled touch must also undo the highlight that its beginning may have set.
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(TableViewTest, SwipingLeftOffersTheDeleteButtonThatCommitsTheRow) {
    editable->sections = {numbered(5)};
    editable->locked = {{0, 4}};
    use(editable);
    log->deleteTitle = "删除";
    // 88 is the top of row 2 and 22 half a row, so the finger starts at the row's centre.
    TouchDispatch::swipe(*window, {100, 88 + 22}, SwipeGestureRecognizer::Left);
    const auto cell = table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    // The button's frame and the narrowed content view are read below, and both come from layout.
    window->layoutIfNeeded();
    const auto button = std::dynamic_pointer_cast<Button>(cell->subviews().back());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentTitle(), "删除");
    EXPECT_EQ(button->frame(), (Rect{320 - 64, 0, 64, 44}));  // two 17-point characters and 15 on each side
    EXPECT_EQ(cell->contentView()->frame().size.width, 320 - 64);

    // The tap runs the whole path: the table commits to the data source, which erases the row and
    // tells the table to delete it.
    TouchDispatch::tap(*window, button->convertRect_toView(button->bounds(), nullptr).center());
    ASSERT_EQ(editable->commits.size(), 1u);
    EXPECT_EQ(editable->commits[0].second, (IndexPath{0, 2}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    // The rows below moved up by one, and the row that took the place does not inherit the open
    // button.
    EXPECT_EQ(textAt({0, 2}), "row 3");
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->showingDeleteConfirmation());
    EXPECT_TRUE(log->calls.empty());  // the button's tap selects nothing

    // A tap elsewhere takes the button away without selecting; a row that cannot be edited
    // offers nothing.
    editable->locked = {{0, 3}};
    // Without a title from the delegate the button falls back to "Delete".
    log->deleteTitle.reset();
    TouchDispatch::swipe(*window, {100, 22}, SwipeGestureRecognizer::Left);
    EXPECT_EQ(std::dynamic_pointer_cast<Button>(table->cellForRowAtIndexPath({0, 0})->subviews().back())
                  ->currentTitle(),
              "Delete");
    tapRow({0, 1});
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->showingDeleteConfirmation());
    // The tap was used up by closing the button, so row 1 is not selected.
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    TouchDispatch::swipe(*window, {100, 3 * 44 + 22}, SwipeGestureRecognizer::Left);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->showingDeleteConfirmation());
}

TEST_F(TableViewTest, ASwipeShowsTheRowsEditActionsInsteadOfDeleteAndATapRunsOneForTheRow) {
    editable->sections = {numbered(5)};
    use(editable);
    std::vector<std::string> ran;
    // The handler captures `ran` by reference and the fixture by `this`, so it may only run while
    // this test's body does.
    const auto action = [&](const std::string& title, const Color& colour) {
        auto made = TableViewRowAction::rowActionWithStyle_title_handler(
            TableViewRowActionStyle::Default, title,
            [&ran, this](TableViewRowAction& pressed, const IndexPath& at) {
                ran.push_back(pressed.title() + " " + toString(at));
                // Ending the editing closes the opened row even though the table as a whole was
                // never put into editing mode.
                table->setEditing_animated(false, true);
            });
        made->setBackgroundColor(colour);
        return made;
    };
    log->editActions[{0, 1}] = {action("拉黑", Color::orangeColor()), action("踢出", Color::purpleColor())};
    TouchDispatch::swipe(*window, {100, 44 + 22}, SwipeGestureRecognizer::Left);
    const auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    window->layoutIfNeeded();

    // The first action at the right edge, the next to its left, each in its colour.
    const auto subviews = cell->subviews();
    ASSERT_GE(subviews.size(), 2u);
    // The buttons are the last subviews, in the order of the actions: the first action sits one
    // before the end.
    const auto first = std::dynamic_pointer_cast<Button>(subviews[subviews.size() - 2]);
    const auto second = std::dynamic_pointer_cast<Button>(subviews.back());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->currentTitle(), "拉黑");
    EXPECT_EQ(first->frame(), (Rect{320 - 64, 0, 64, 44}));
    EXPECT_EQ(first->backgroundColor(), Color::orangeColor());
    EXPECT_EQ(second->currentTitle(), "踢出");
    // Each button is 64 wide, so the second one spans 192 to 256 and ends where the first begins.
    EXPECT_EQ(second->frame(), (Rect{320 - 128, 0, 64, 44}));
    EXPECT_EQ(cell->contentView()->frame().size.width, 320 - 128);

    TouchDispatch::tap(*window, second->convertRect_toView(second->bounds(), nullptr).center());
    EXPECT_EQ(ran, (std::vector<std::string>{"踢出 " + toString(IndexPath{0, 1})}));
    // Running an action is separate from committing an edit; the data source hears nothing of it.
    EXPECT_TRUE(editable->commits.empty());
    EXPECT_FALSE(cell->showingDeleteConfirmation());  // the handler ended the editing
    EXPECT_TRUE(log->calls.empty());

    // A row without actions still offers the delete button.
    TouchDispatch::swipe(*window, {100, 2 * 44 + 22}, SwipeGestureRecognizer::Left);
    // Row 2 has no entry in `editActions`, so the delegate's empty list leads back to the standard
    // button.
    EXPECT_EQ(std::dynamic_pointer_cast<Button>(table->cellForRowAtIndexPath({0, 2})->subviews().back())
                  ->currentTitle(),
              "Delete");
}

TEST_F(TableViewTest, ARowThatPassesItsTouchesOnIsStillSwipedByTheRowUnderTheFinger) {
    // Registering under "row" again replaces RowCell, and it must come before `use`, which makes
    // the cells.
    table->registerClass_forCellReuseIdentifier<PassingCell>("row");
    editable->sections = {numbered(5)};
    editable->locked = {{0, 3}};
    use(editable);

    TouchDispatch::swipe(*window, {100, 44 + 22}, SwipeGestureRecognizer::Left);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->showingDeleteConfirmation());
    TouchDispatch::swipe(*window, {100, 3 * 44 + 22}, SwipeGestureRecognizer::Left);  // cannot be edited
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->showingDeleteConfirmation());
    // A swipe on a row that cannot be edited also leaves the button open on the other row, where a
    // tap elsewhere would close it.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->showingDeleteConfirmation());
}

TEST_F(TableViewTest, ATableThatNeverDeletesLeavesSwipesToThePagesAroundIt) {
    auto pages = ScrollView::create({0, 0, 320, 440});
    pages->setPagingEnabled(true);
    pages->setContentSize({640, 440});
    window->addSubview(pages);
    // Moves the table out of the window and into the paging view, so both compete for the same
    // swipe.
    pages->addSubview(table);
    // Uses the plain data source, which has no commit method; that is what makes this a table that
    // never deletes.
    rows->sections = {numbered(5)};
    use(rows);
    const auto result = TouchDispatch::swipe(*window, {100, 22}, SwipeGestureRecognizer::Left);
    EXPECT_EQ(result.scrollView, pages);
    // One full page of 320 to the side, out of a content width of 640.
    EXPECT_EQ(pages->contentOffset().x, 320);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->showingDeleteConfirmation());
}

TEST_F(TableViewTest, EditingModeShowsControlsThatDeleteOrInsert) {
    editable->sections = {numbered(3)};
    use(editable);
    // Set before editing begins, so that row 2 gets an insert control while the other rows get the
    // delete one.
    log->inserting = {{0, 2}};
    table->setEditing_animated(true, true);
    window->layoutIfNeeded();
    const auto first = table->cellForRowAtIndexPath({0, 0});
    EXPECT_TRUE(first->isEditing());
    // The content view moves 38 points to the right to make room for the control.
    EXPECT_EQ(first->contentView()->frame().origin.x, 38);
    // Finds the control by its identifier among the cell's direct subviews and taps its centre. A
    // cell without such a control is left untouched, and nothing reports it, so the checks after
    // each call matter.
    const auto tapControl = [&](const IndexPath& at) {
        const auto cell = table->cellForRowAtIndexPath(at);
        const auto views = cell->subviews();  // the tap adds a button
        for (const auto& view : views) {
            if (view->accessibilityIdentifier() == "TableViewCellEditControl") {
                TouchDispatch::tap(*window, view->convertRect_toView(view->bounds(), nullptr).center());
            }
        }
    };
    tapControl({0, 2});
    // An insert control commits straight away, with no confirmation in between.
    ASSERT_EQ(editable->commits.size(), 1u);
    EXPECT_EQ(editable->commits[0].first, TableViewCellEditingStyle::Insert);
    // A delete control only opens the confirmation, and a second tap on it closes it again without
    // a commit.
    tapControl({0, 0});
    EXPECT_TRUE(first->showingDeleteConfirmation());
    tapControl({0, 0});
    EXPECT_FALSE(first->showingDeleteConfirmation());

    tapRow({0, 1});  // rows are not selected while editing
    EXPECT_TRUE(log->calls.empty());
    table->setAllowsSelectionDuringEditing(true);
    tapRow({0, 1});
    // Once allowed, selection works during editing while the mode stays on.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    table->setEditing(false);
    EXPECT_FALSE(first->isEditing());
    // Leaving the mode changes the flag at once, but the content view returns to 0 only with
    // layout.
    window->layoutIfNeeded();
    EXPECT_EQ(first->contentView()->frame().origin.x, 0);
}

TEST_F(TableViewTest, UpdatesAreCheckedAgainstTheDataSource) {
    rows->sections = {numbered(5)};
    use(rows);
    table->selectRowAtIndexPath_animated_scrollPosition(IndexPath{0, 3}, false,
                                                        TableViewScrollPosition::None);
    const auto third = table->cellForRowAtIndexPath({0, 3});

    // Told of a deletion the data source did not make.
    table->beginUpdates();
    table->deleteRowsAtIndexPaths_withRowAnimation({{0, 1}}, TableViewRowAnimation::Fade);
    // 5 rows less 1 makes 4, while the source still reports 5.
    EXPECT_THROW(table->endUpdates(), std::logic_error);
    // The failed batch must leave the table as it was, with its row count and even the same cell
    // objects, because the steps below go on using it.
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), third);

    // A row that does not exist; a section count that does not add up.
    EXPECT_THROW(table->reloadRowsAtIndexPaths_withRowAnimation({{0, 9}}, TableViewRowAnimation::None),
                 std::logic_error);
    rows->sections.push_back(numbered(2));
    // The table has one section and the source now two: inserting two would make three, which does
    // not match, while inserting just section 1 does.
    EXPECT_THROW(table->insertSections_withRowAnimation({0, 1}, TableViewRowAnimation::None),
                 std::logic_error);
    table->insertSections_withRowAnimation({1}, TableViewRowAnimation::None);
    EXPECT_EQ(table->numberOfSections(), 2);

    // Together: one row out, two in; the kept rows keep their cells and the selection.
    rows->asked.clear();
    rows->sections[0] = {"new", "row 0", "row 2", "row 3", "row 4", "last"};
    table->beginUpdates();
    // Insertions are numbered as in the new rows and deletions as in the old ones, whatever the
    // order of the calls. Here "row 1" goes, "new" and "last" come, and 5 - 1 + 2 = 6 matches the
    // source.
    table->insertRowsAtIndexPaths_withRowAnimation({{0, 0}, {0, 5}}, TableViewRowAnimation::Top);
    table->deleteRowsAtIndexPaths_withRowAnimation({{0, 1}}, TableViewRowAnimation::Top);
    table->endUpdates();
    EXPECT_EQ(rows->asked, rowsInSectionZero({0, 5}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), third);
    // Old row 3 moves up by one for the deletion and down by one for the insertion above it, so it
    // is row 3 again, with the same cell.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_EQ(textAt({0, 0}), "new");
    EXPECT_EQ(textAt({0, 4}), "row 4");

    // An empty batch re-reads the heights.
    log->rowHeights[{0, 0}] = 100;
    table->beginUpdates();
    table->endUpdates();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).minY(), 100);
    // Row 0 is now 100 high and rows 1 and 2 add 88; the existing cell is moved to 188 without
    // being asked for again.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame().minY(), 100 + 88);
}

TEST_F(TableViewTest, CellsMustComeFromRegisteredClassesOrTheDataSource) {
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("other"), nullptr);
    // Asking for an index path promises a cell, so an unknown identifier throws, whereas the plain
    // dequeue above answers null and leaves the cell to the caller.
    EXPECT_THROW(table->dequeueReusableCellWithIdentifier_forIndexPath("other", {0, 0}), std::logic_error);
    // Nothing has been used yet, so this cell is made from the registered class and not taken from
    // a store of freed ones.
    const auto made = table->dequeueReusableCellWithIdentifier("row");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->reuseIdentifier(), "row");

    // A data source that gives no cell is a programming error.
    class Empty : public TableViewDataSource {
      public:
        int tableView_numberOfRowsInSection(TableView&, int) override { return 1; }
        std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView&,
                                                                       const IndexPath&) override {
            return nullptr;
        }
    };
    const auto empty = std::make_shared<Empty>();
    table->setDataSource(empty);
    // Asking for the visible cells makes the table fetch them, which is where the missing cell
    // comes to light.
    EXPECT_THROW(table->visibleCells(), std::logic_error);
}

TEST_F(TableViewTest, CellsReachTheEdgeOnlyWhenNeitherTheirOwnNorAKeptTableMarginHoldsThem) {
    rows->sections = {numbered(3)};
    use(rows);
    struct Case {
        const char* name;
        EdgeInsets cellMargins;
        bool preserves;
        EdgeInsets tableMargins;
        Rect text;
    };
    const EdgeInsets standard{0, 15, 0, 15};
    // Where the cell preserves the table's margins, each side takes the larger of the two: 15
    // against 40 on the left and 15 against 20 on the right give x 40 and a width of 320 - 60 =
    // 260. Otherwise the cell's own margins count alone, so the text reaches the edge only if
    // those are zero and the table's are zero or let go.
    const std::vector<Case> cases{
        {"standard", standard, true, standard, {15, 0, 290, 44}},
        {"the cell's own zero, the table's kept", {}, true, standard, {15, 0, 290, 44}},
        {"the table's zero, the cell's own holds", standard, true, {}, {15, 0, 290, 44}},
        {"the cell's own zero, the table's let go", {}, false, standard, {0, 0, 320, 44}},
        {"both zero", {}, true, {}, {0, 0, 320, 44}},
        {"wider table margins kept", standard, true, {0, 40, 0, 20}, {40, 0, 260, 44}},
        {"wider table margins let go", standard, false, {0, 40, 0, 20}, {15, 0, 290, 44}},
    };
    // The same cell is used throughout, so each case sets all three values and nothing carries
    // over from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = table->cellForRowAtIndexPath({0, 0});
        cell->setLayoutMargins(c.cellMargins);
        cell->setPreservesSuperviewLayoutMargins(c.preserves);
        table->setLayoutMargins(c.tableMargins);  // after the cell: it must still follow
        window->layoutIfNeeded();
        EXPECT_EQ(cell->textLabel()->frame(), c.text);
    }
}

TEST_F(TableViewTest, ADragThatMovesTheRowsPutsTheKeyboardDownWhenTheTableSaysSo) {
    struct Case {
        const char* name;
        TableView::KeyboardDismissMode mode;
        int rowCount;
        bool keyboardAfterDrag;
    };
    // Thirty rows are 1320 points and can scroll in a view of 440; three rows are 132 and cannot,
    // so the drag moves nothing and the keyboard stays.
    const std::vector<Case> cases{
        {"on drag", TableView::KeyboardDismissMode::OnDrag, 30, false},
        {"never", TableView::KeyboardDismissMode::None, 30, true},
        {"on drag, rows that fit do not move", TableView::KeyboardDismissMode::OnDrag, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows->sections = {numbered(c.rowCount)};
        use(rows);
        // The data source is the same object in each case with a different number of rows, so the
        // reload makes sure the new count is read.
        table->reloadData();
        // Undoes the scrolling of the case before, so that row 1 is in view for the field.
        table->setContentOffset({0, 0});
        table->setKeyboardDismissMode(c.mode);
        auto field = TextField::create({100, 0, 200, 44});
        table->cellForRowAtIndexPath({0, 1})->contentView()->addSubview(field);
        Driver driver{window};
        driver.typeInto(field, "abc");
        ASSERT_TRUE(field->isFirstResponder());

        // Only 20 points, less than a row, so row 1 and the field in it stay on screen and the
        // field cannot lose focus by its cell leaving.
        driver.scroll(table, {0, 20});
        EXPECT_EQ(field->isFirstResponder(), c.keyboardAfterDrag);
        EXPECT_EQ(field->text(), "abc");
        field->resignFirstResponder();
        // The cell goes on to serve other rows in the next case, and a field left inside would go
        // with it.
        field->removeFromSuperview();
    }
}

}  // namespace
}  // namespace parlivo::ui
