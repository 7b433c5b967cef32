/*
 * Taps entries of a table's section index and checks which section comes to the top, where the
 * index itself sits, and what happens when an entry leads nowhere or there are no titles.
 * LetterGroups maps an index entry to a section, and the fixture shows its table in a window so
 * that the driver can touch it. The tests change the source's letters or offset and then look at
 * the table.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewIndex.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

// A group of three rows above letter groups of ten rows each (the last of two); the index lists
// the letters only, so entry i leads to section i + 1.
class LetterGroups : public TableViewDataSource {
  public:
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(letters.size()) + 1; }
    int tableView_numberOfRowsInSection(TableView&, int section) override {
        // With four letters the sections run from 0 to 4, and section 4 gets the two rows. Section
        // 0 is tested first, so it keeps its three rows even when `letters` is empty and both
        // conditions hold.
        return section == 0 ? 3 : section == static_cast<int>(letters.size()) ? 2 : 10;
    }
    std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& table,
                                                                   const IndexPath& at) override {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("row", at);
        cell->textLabel()->setText(std::to_string(at.section) + "." + std::to_string(at.row));
        return cell;
    }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override { return letters; }
    int tableView_sectionForSectionIndexTitle_atIndex(TableView&, const std::string& title,
                                                      int index) override {
        asked.push_back(title);
        // With the offset at 0, entry 1 ("B") gives section 2; with 10, entry 0 gives section 11,
        // beyond the five that exist.
        return index + 1 + offset;
    }

    std::vector<std::string> letters{"A", "B", "C", "#"};
    int offset = 0;  // a source that names a section that is not there
    std::vector<std::string> asked;
};

class TableViewSectionIndexTest : public parlivo::testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        window->addSubview(table);
        // The class must be registered before the layout pass below, because the source dequeues
        // its cells under this identifier.
        table->registerClass_forCellReuseIdentifier<TableViewCell>("row");
        table->setDataSource(source);
        window->layoutIfNeeded();
    }

    std::shared_ptr<testing::TestWindow> window = testing::makeWindow();
    std::shared_ptr<TableView> table = TableView::create({0, 0, 320, 440});
    std::shared_ptr<LetterGroups> source = std::make_shared<LetterGroups>();
    // Built from `window`, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    Driver driver{window};
};

TEST_F(TableViewSectionIndexTest, PressingAnEntryBringsItsSectionToTheTopAndTheIndexStaysInView) {
    const auto index = table->sectionIndex();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->titles(), (std::vector<std::string>{"A", "B", "C", "#"}));

    driver.tap(index->entryAt(1));
    EXPECT_EQ(source->asked, (std::vector<std::string>{"B"}));
    // Section 2 lies below 3 + 10 = 13 rows.
    EXPECT_EQ(table->contentOffset().y, table->rectForSection(2).minY());
    EXPECT_TRUE(table->cellForRowAtIndexPath({2, 0})) << "the section's first row shows";

    driver.tap(index->entryAt(0));
    EXPECT_EQ(table->contentOffset().y, table->rectForSection(1).minY())
        << "the letters, not the group above";
    // The index's frame is in the table's scrolling coordinates, so staying in view means moving
    // along with the offset.
    EXPECT_EQ(index->frame().minY(), table->contentOffset().y) << "the index follows the visible bounds";
    EXPECT_EQ(index->frame().maxX(), 320);

    driver.tap(index->entryAt(3));
    // The last section has only two rows below its top, too few to fill 440 points, so the offset
    // stops at the end of the content.
    EXPECT_EQ(table->contentOffset().y, table->contentSize().height - 440) << "as far as the content goes";
}

TEST_F(TableViewSectionIndexTest, AnEntryNamingNoSectionScrollsNowhereAndNoTitlesMeanNoIndex) {
    source->offset = 10;
    driver.tap(table->sectionIndex()->entryAt(0));
    EXPECT_EQ(table->contentOffset().y, 0);

    source->letters.clear();
    // The titles are read again on a reload; clearing the source's list is not enough by itself.
    table->reloadData();
    window->layoutIfNeeded();
    EXPECT_FALSE(table->sectionIndex());
    EXPECT_FALSE(driver.existsKind("TableViewIndex"));
}

}  // namespace
}  // namespace parlivo::ui
