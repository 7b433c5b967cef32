// The grammar library driven as a user: tabs and pages, sections that open one at a time,
// and the pages opened from the package folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/packages/GrammarPackageBuilder.h"
#include "foundation/ConfigGlobal.h"
#include "platform/net/FormEncoding.h"
#include "platform/ui/Screen.h"
#include "study/grammar/GrammarDetailViewController.h"
#include "study/grammar/GrammarSectionView.h"
#include "study/grammar/GrammarViewController.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

// Each test writes a package, opens the library in a navigation stack and then works through the
// shared screen_ and navigation_. Both are unset until open() has run, so view(), loadedPage() and
// header lookups need that call first.
class GrammarLibraryTest : public ScreenTest {
  protected:
    // The package goes to disk before the controller exists, so the index is there whenever the
    // screen reads it. A second call replaces both members, as IndexShapes does for each case.
    void open(const GrammarPackageBuilder& package) {
        package.write();
        screen_ = std::make_shared<GrammarViewController>();
        navigation_ = showInNavigation(screen_);
    }

    // The reference belongs to the current screen_, so it must not be kept across another open().
    GrammarView& view() const { return *screen_->grammarView(); }

    void showBooks() { driver.tap("书册"); }

    // Gives null when the table has no header view for the section or it is of another type. The
    // scrolling test counts on that to skip sections that are off screen.
    std::shared_ptr<GrammarSectionView> header(ui::TableView& table, int section) const {
        return std::dynamic_pointer_cast<GrammarSectionView>(table.headerViewForSection(section));
    }

    // The path that the pushed page screen asked its web view to load, "" for none.
    std::string loadedPage() {
        // Settles first, so that a push or pop begun by the preceding tap is over before the top
        // screen is looked up.
        driver.settle();
        const auto detail = topScreen<GrammarDetailViewController>(navigation_);
        // A missing page screen also returns "", so only the recorded failure tells it apart from
        // a page that loaded nothing.
        if (!detail) {
            ADD_FAILURE() << "no page screen on top";
            return "";
        }
        const auto load = detail->webView()->currentLoad();
        return load ? load->url : "";
    }

    static std::string pageUrl(const std::string& relativePath) {
        // The joined path is escaped as a whole, with slashes kept and spaces encoded: "MODULE
        // 3.html" ends up as "MODULE%203.html".
        return "file://" +
               formencoding::percentEscaped(ConfigGlobal::cachePathGrammar() + "/" + relativePath);
    }

    std::shared_ptr<GrammarViewController> screen_;
    std::shared_ptr<BaseNavigationController> navigation_;
};

GrammarPackageBuilder twoTopics() {
    // The topics have two children and one child, so the row counts 2 and 1 tell which section is
    // open.
    GrammarPackageBuilder package;
    package
        .topic("名词", "grammars/noun.html",
               {{"可数名词", "grammars/count.html"}, {"不可数名词", "grammars/mass.html"}})
        .topic("代词", "grammars/pronoun.html", {{"人称代词", "grammars/personal.html"}});
    return package;
}

TEST_F(GrammarLibraryTest, TabsAndHalfSwipesSwitchPagesAndMoveTheIndicator) {
    open(twoTopics());
    const double width = ui::Screen::mainScreen().bounds().width();
    EXPECT_EQ(view().selectedBtn()->tag(), 0);

    showBooks();
    EXPECT_EQ(view().scrollView()->contentOffset().x, width);
    EXPECT_EQ(view().selectedBtn()->tag(), 1);
    // Two tabs share the width, so the line moves half as far as the pages: at a width of 320, an
    // offset of 320 puts it at 160.
    EXPECT_EQ(view().moveLine()->frame().origin.x, width / 2);
    EXPECT_TRUE(driver.exists("七年级上册"));

    // A drag just past the middle pages back and selects the first tab.
    driver.scroll(view().scrollView(), {-(width / 2 + 10), 0});
    // The drag leaves the offset at width / 2 - 10, nearer the first page: at a width of 320, 320
    // - 170 = 150, short of the middle at 160.
    EXPECT_EQ(view().scrollView()->contentOffset().x, 0);
    EXPECT_EQ(view().selectedBtn()->tag(), 0);
    EXPECT_EQ(view().moveLine()->frame().origin.x, 0);

    // A finger holding the page mid-way: the tab follows the page nearer the middle.
    view().scrollView()->setContentOffset({width / 2 - 10, 0});
    EXPECT_EQ(view().selectedBtn()->tag(), 0);
    view().scrollView()->setContentOffset({width / 2 + 10, 0});
    driver.settle();
    EXPECT_EQ(view().selectedBtn()->tag(), 1);
    EXPECT_EQ(view().moveLine()->frame().origin.x, width / 2);
}

TEST_F(GrammarLibraryTest, OpeningASectionClosesTheOpenOneInOneBatch) {
    open(twoTopics());
    auto& topics = *view().kTableView();

    driver.tap(header(topics, 0)->toggleBtn());
    EXPECT_TRUE(driver.exists("可数名词"));
    EXPECT_TRUE(driver.exists("不可数名词"));
    EXPECT_TRUE(header(topics, 0)->toggleBtn()->isSelected());

    // The single child of the second topic is one row.
    driver.tap(header(topics, 1)->toggleBtn());
    EXPECT_FALSE(driver.exists("可数名词"));
    EXPECT_TRUE(driver.exists("人称代词"));
    EXPECT_EQ(topics.numberOfRowsInSection(1), 1);
    EXPECT_FALSE(header(topics, 0)->toggleBtn()->isSelected());
    EXPECT_TRUE(header(topics, 1)->toggleBtn()->isSelected());
    EXPECT_EQ(view().kPreviousOpenedSection(), 1);

    // Closing leaves none open; the next opening closes nothing.
    driver.tap(header(topics, 1)->toggleBtn());
    EXPECT_EQ(topics.numberOfRowsInSection(1), 0);
    EXPECT_EQ(view().kPreviousOpenedSection(), GrammarView::kNoSection);
    driver.tap(header(topics, 0)->toggleBtn());
    EXPECT_EQ(topics.numberOfRowsInSection(0), 2);
    EXPECT_EQ(topics.numberOfRowsInSection(1), 0);
}

// The open section is a place in the list: a new list must not inherit it, or the first opening
// closes rows of a section that shows none.
TEST_F(GrammarLibraryTest, ANewListStartsWithNoSectionOpen) {
    open(twoTopics());
    auto& topics = *view().kTableView();
    driver.tap(header(topics, 1)->toggleBtn());
    // Stops here if nothing is open, because the checks on the new list would then prove nothing.
    ASSERT_EQ(view().kPreviousOpenedSection(), 1);

    const auto topic = [](const std::string& label, const std::vector<std::string>& children) {
        Value nodes = Value::array();
        for (const auto& child : children) {
            nodes.push_back(Value{{"label", child}, {"path", "grammars/c.html"}});
        }
        return Value{{"label", label}, {"path", "grammars/t.html"}, {"node", nodes}};
    };
    // The new list also has a section 1, so a leftover index would point at a real section that
    // shows no rows. The table reference taken earlier is still used, so the list must be refilled
    // in the same table.
    view().setGrammars({topic("形容词", {"比较级", "最高级"}), topic("副词", {"频度副词"})});
    EXPECT_EQ(view().kPreviousOpenedSection(), GrammarView::kNoSection);
    EXPECT_EQ(topics.numberOfRowsInSection(1), 0);

    driver.tap(header(topics, 0)->toggleBtn());
    EXPECT_TRUE(driver.exists("比较级"));
    EXPECT_EQ(topics.numberOfRowsInSection(0), 2);
    EXPECT_EQ(topics.numberOfRowsInSection(1), 0);
    EXPECT_EQ(view().kPreviousOpenedSection(), 0);
}

TEST_F(GrammarLibraryTest, TopicTitlesOpenTheirPagesAndTogglesOnlyExpand) {
    open(twoTopics());
    auto& topics = *view().kTableView();

    driver.tap(header(topics, 0)->toggleBtn());
    // Still one controller on the stack: the toggle expanded the section without pushing a page.
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);

    driver.tap("名词");
    // Topic paths from the index are resolved below "jh/" in the package folder.
    EXPECT_EQ(loadedPage(), pageUrl("jh/grammars/noun.html"));
    EXPECT_EQ(navigation_->topViewController()->title(), "语法库");
    driver.tapId("back");

    // Back in the library, the section is still open; a sub-topic opens its own page.
    driver.tap("不可数名词");
    EXPECT_EQ(loadedPage(), pageUrl("jh/grammars/mass.html"));
}

TEST_F(GrammarLibraryTest, GradeBookHeadersExpandAndModulesOpenTheirPages) {
    open(twoTopics());
    showBooks();
    auto& books = *view().bTableView();

    driver.tap("七年级上册");
    EXPECT_EQ(books.numberOfRowsInSection(0), 10);
    EXPECT_TRUE(header(books, 0)->toggleBtn()->isSelected());
    // A book title toggles its section, unlike a topic title, which opens a page.
    driver.tap("七年级上册");
    EXPECT_EQ(books.numberOfRowsInSection(0), 0);
    EXPECT_FALSE(header(books, 0)->toggleBtn()->isSelected());

    driver.tap("八年级上册");
    EXPECT_EQ(books.numberOfRowsInSection(2), 12);
    driver.tap(driver.scrollTo("MODULE 3"));
    // The book in section 2 takes its pages from folder jh3_V2, numbered one higher than the
    // section.
    EXPECT_EQ(loadedPage(), pageUrl("jh3_V2/MODULE 3.html"));
    // Spelled out by hand, because pageUrl() uses an escaping helper and would not reveal a
    // mistake in it.
    EXPECT_NE(loadedPage().find("jh3_V2/MODULE%203.html"), std::string::npos);
}

// A header leaving the screen is handed to another section: it must show that section's
// state, or its toggle asks for the state the section already has.
TEST_F(GrammarLibraryTest, AReusedHeaderShowsItsOwnSectionsToggle) {
    GrammarPackageBuilder package;
    // Twenty sections, with the first one opened, make the list long enough that scrolling takes
    // headers off screen and brings others in.
    for (int topic = 0; topic < 20; ++topic) {
        package.topic("专题" + std::to_string(topic), "t.html",
                      {{"子题" + std::to_string(topic) + "a", "a.html"},
                       {"子题" + std::to_string(topic) + "b", "b.html"}});
    }
    open(package);
    auto& topics = *view().kTableView();
    driver.tap(header(topics, 0)->toggleBtn());
    ASSERT_EQ(topics.numberOfRowsInSection(0), 2);

    // Twelve steps of 40 points scroll 480 points in all. Section 0 is left out of the inner loop
    // because it is the one that is meant to be open.
    for (int step = 0; step < 12; ++step) {
        driver.scroll(view().kTableView(), {0, 40});
        for (int section = 1; section < 20; ++section) {
            if (const auto shown = header(topics, section)) {
                EXPECT_FALSE(shown->toggleBtn()->isSelected())
                    << "section " << section << " at step " << step;
            }
        }
    }
    // Opening a section on screen closes the first, scrolled away.
    const auto shown = header(topics, 12);
    // Section 12 has to be on screen after the scrolling; the assertion stops the test before a
    // null header is used.
    ASSERT_NE(shown, nullptr);
    driver.tap(shown->toggleBtn());
    EXPECT_EQ(topics.numberOfRowsInSection(12), 2);
    EXPECT_EQ(topics.numberOfRowsInSection(0), 0);
    EXPECT_FALSE(view().kSectionInfos()[0].isOpen);
}

TEST_F(GrammarLibraryTest, IndexShapes) {
    // One package index and the topic labels expected from it, in list order.
    struct Case {
        const char* name;
        std::optional<std::string> index;  // none: no index file
        std::vector<std::string> topics;
    };
    // A missing index, a cut-off one and one without topics are all expected to give an empty
    // list, not an error.
    const std::vector<Case> cases = {
        {"no index", std::nullopt, {}},
        {"unreadable", "<menus><node label=\"x\"", {}},
        {"one topic node",
         "<menus><node label=\"唯一\" path=\"only.html\"><node label=\"子\" path=\"c.html\"/></node></menus>",
         {"唯一"}},
        {"no topics", "<menus/>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder so that an index written by the preceding case cannot answer for this
        // one.
        std::filesystem::remove_all(ConfigGlobal::cachePathGrammar());
        GrammarPackageBuilder package;
        c.index ? package.indexXml(*c.index) : package.withoutIndex();
        open(package);
        std::vector<std::string> labels;
        for (const auto& topic : view().grammars()) {
            labels.push_back(topic.value("label", ""));
            // A topic with a single child must still carry an array, not a bare node.
            EXPECT_TRUE(topic["node"].is_array());
        }
        EXPECT_EQ(labels, c.topics);
        EXPECT_EQ(view().kTableView()->numberOfSections(), static_cast<int>(c.topics.size()));

        // The grade books work whatever the index.
        showBooks();
        driver.tap("九年级下册");
        driver.tap(driver.scrollTo("MODULE 8"));
        EXPECT_EQ(loadedPage(), pageUrl("jh6_V2/MODULE 8.html"));
    }
}

TEST_F(GrammarLibraryTest, APathLeavingThePackageIsNotLoaded) {
    // Lies beside the package folder, where both escaping paths lead: "jh/../../secret.html"
    // climbs two levels and "jh/grammars/../../../secret.html" three. The file really exists, so
    // an empty result cannot come from a missing file.
    const std::filesystem::path outside =
        std::filesystem::path(ConfigGlobal::cachePathGrammar()).parent_path() / "secret.html";
    std::filesystem::create_directories(outside.parent_path());
    std::ofstream(outside) << "secret";
    GrammarPackageBuilder package;
    package.topic("出去", "../../secret.html",
                  {{"也出去", "grammars/../../../secret.html"}, {"留下", "grammars/./stay.html"}});
    open(package);

    driver.tap("出去");
    // The page screen is still pushed, or loadedPage() would record a failure; only the load is
    // withheld.
    EXPECT_EQ(loadedPage(), "");
    driver.tapId("back");
    driver.tap(header(*view().kTableView(), 0)->toggleBtn());
    driver.tap("也出去");
    EXPECT_EQ(loadedPage(), "");
    driver.tapId("back");
    driver.tap("留下");
    // A path with "./" stays inside the package, so it is loaded, and its URL keeps the spelling
    // of the index.
    EXPECT_EQ(loadedPage(), pageUrl("jh/grammars/./stay.html"));
}

}  // namespace
}  // namespace parlivo::testing
