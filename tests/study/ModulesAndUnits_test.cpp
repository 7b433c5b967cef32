// The table of contents, the module units of "moduleobj", names by page and module versions.
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/BookPackageBuilder.h"
#include "study/BookStudyViewModel.h"
#include "study/ResourceDataUtil.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;

// Builds small book packages in the sandbox and checks the module lists, unit names and versions
// read back from them. Each test describes the package through the shared builder and must call
// write() before it reads by book id. Two lists are read: one from the module elements, with their
// units, and a flat one from the "start,end,name" entries of moduleobj. The lookups of a page's
// names take the flat list, and the view model's own lookups are held against them.
class ModulesAndUnitsTest : public testing::SandboxTest {
  protected:
    BookPackageBuilder book{"7A1"};
};

TEST_F(ModulesAndUnitsTest, ModulesListTheirUnitsOnlyWhenTheyHaveTwoOrMore) {
    book.contentPages(30);
    book.module("MODULE 1", 1, 20).unit("Unit 1", 1, 10, "Hello!").unit("Unit 2", 11, 20);
    book.module("MODULE 2", 21, 25).unit("Unit 1", 21, 25, "Alone");
    book.module("Revision", 26, 30);
    book.write();

    const auto modules = ResourceDataUtil::getModuleListWithBookid("7A1");
    ASSERT_EQ(modules.size(), 3u);
    EXPECT_EQ(modules[0]->name(), "MODULE 1");
    EXPECT_EQ(modules[0]->startPage(), 1);
    EXPECT_EQ(modules[0]->endPage(), 20);
    EXPECT_EQ(modules[0]->hasUnit(), 1);
    EXPECT_EQ(modules[0]->text(), "");
    ASSERT_TRUE(modules[0]->units().has_value());
    const auto& units = *modules[0]->units();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->name(), "Unit 1");
    EXPECT_EQ(units[0]->title(), "Hello!");
    EXPECT_EQ(units[0]->startPage(), 1);
    EXPECT_EQ(units[0]->endPage(), 10);
    EXPECT_EQ(units[1]->name(), "Unit 2");
    EXPECT_EQ(units[1]->title(), "");
    EXPECT_EQ(units[1]->startPage(), 11);

    // MODULE 2 has one unit, so hasUnit() is 1 while units() is absent. The flag alone is no
    // licence to dereference units().
    EXPECT_EQ(modules[1]->hasUnit(), 1);
    EXPECT_FALSE(modules[1]->units().has_value());
    EXPECT_EQ(modules[2]->name(), "Revision");
    EXPECT_EQ(modules[2]->hasUnit(), 0);
    EXPECT_FALSE(modules[2]->units().has_value());
}

TEST_F(ModulesAndUnitsTest, ASingleModuleIsAListOfOneAndOwnTextStaysWithTheModule) {
    // The text after hasUnit belongs to the module element itself. It comes back through text()
    // without the line break and indentation around it.
    book.unitsXml(R"(<book><moduleList>
        <module><startPage>1</startPage><endPage>9</endPage><name>Starter</name><hasUnit>0</hasUnit>
        closing words</module></moduleList></book>)");
    book.write();
    const auto modules = ResourceDataUtil::getModuleListWithBookid("7A1");
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0]->name(), "Starter");
    EXPECT_EQ(modules[0]->endPage(), 9);
    EXPECT_EQ(modules[0]->text(), "closing words");
}

TEST_F(ModulesAndUnitsTest, ModuleObjEntriesNeedExactlyThreeFields) {
    struct Case {
        std::string moduleObj;
        std::vector<std::tuple<int, int, std::string>> units;
    };
    // In the second case "1,20" has two fields, "21,30,M2,extra" four and the entry between the
    // double bars none, so one entry is left. Its end page "x" reads as 0, and the blanks around
    // M3 stay in the name.
    const Case cases[] = {
        {"1,20,MODULE 1 - Unit 1|21,30,MODULE 1 - Unit 2|",
         {{1, 20, "MODULE 1 - Unit 1"}, {21, 30, "MODULE 1 - Unit 2"}}},
        {"1,20|21,30,M2,extra||31,x,  M3 |", {{31, 0, "  M3 "}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Each turn rewrites the same book, so the reader has to return the new entries and not
        // those of the case before.
        book.moduleObj(c.moduleObj);
        book.write();
        const auto units = ResourceDataUtil::getDownloadEableModuleListWithBookid("7A1");
        ASSERT_EQ(units.size(), c.units.size()) << c.moduleObj;
        for (std::size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(units[i]->startPage(), std::get<0>(c.units[i])) << c.moduleObj;
            EXPECT_EQ(units[i]->endPage(), std::get<1>(c.units[i])) << c.moduleObj;
            EXPECT_EQ(units[i]->name(), std::get<2>(c.units[i])) << c.moduleObj;
        }
    }
}

TEST_F(ModulesAndUnitsTest, NamesOfAPageComeFromTheFirstUnitWhoseRangeHoldsIt) {
    // Pages 18 to 20 lie in two ranges, and the second name has two blanks before its dash. The
    // last two names test a dash with nothing around it and a name with several dashes.
    book.moduleObj("1,20,MODULE 1 - Unit 1|18,25,MODULE 1  - Unit 2|26,30,Revision|31,31, - |32,32,A-B-C");
    book.write();
    const auto units = ResourceDataUtil::getDownloadEableModuleListWithBookid("7A1");
    struct Case {
        int page;
        std::string moduleUnit;
        std::string module;
        std::string unit;
    };
    // The module is what stands before the first dash and the unit what follows the last, so
    // "A-B-C" gives "A" and "C". A name without a dash serves as both, and a page in no range
    // gives empty names.
    const Case cases[] = {
        {5, "MODULE 1 - Unit 1", "MODULE 1", "Unit 1"},
        {20, "MODULE 1 - Unit 1", "MODULE 1", "Unit 1"},    // ends are inclusive; the first range wins
        {21, "MODULE 1  - Unit 2", "MODULE 1 ", "Unit 2"},  // only one blank is cut
        {27, "Revision", "Revision", "Revision"},
        {31, "-", "", ""},
        {32, "A-B-C", "A", "C"},
        {0, "", "", ""},
        {99, "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourceDataUtil::getModuleUnitNameWithIndex_withModuleList(c.page, units), c.moduleUnit)
            << c.page;
        EXPECT_EQ(ResourceDataUtil::getModuleNameWithIndex_withModuleList(c.page, units), c.module) << c.page;
        EXPECT_EQ(ResourceDataUtil::getUnitNameWithIndex_withModuleList(c.page, units), c.unit) << c.page;
    }
}

// The view model looks a page's unit up by page instead of through the list; it finds the
// unit the list does, where ranges overlap, run backwards, start below 0 or end far beyond any
// book.
TEST_F(ModulesAndUnitsTest, TheViewModelFindsThePageUnitThatTheListGives) {
    // "5,3" holds no page at all. F ends at the largest 32-bit number, where counting one past the
    // end would overflow, and H starts at the smallest. F also stands before G, although G starts
    // at the lower page.
    book.moduleObj(
        "1,20,A - 1|18,25,B - 2|10,12,C - 3|5,3,D - 4|-5,0,E - 5|40,2147483647,F - 6|"
        "30,50,G - 7|-2147483648,-3,H - 8");
    book.write();
    const BookStudyViewModel model("42", "7A1");
    const auto& units = model.arrModules();
    ASSERT_EQ(units.size(), 8u);
    // The loop below covers both ends of the short ranges and the pages next to them. These values
    // add the limits of the type and pages far outside that stretch.
    std::vector<std::int32_t> pages = {std::numeric_limits<std::int32_t>::min(), -6, 9999, 10000, 10001,
                                       std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t page = -6; page <= 55; ++page) {
        pages.push_back(page);
    }
    for (const auto page : pages) {
        EXPECT_EQ(model.getModuleUnitNameWithPageIndex(page),
                  ResourceDataUtil::getModuleUnitNameWithIndex_withModuleList(page, units))
            << page;
        EXPECT_EQ(model.getModuleNameWithPageIndex(page),
                  ResourceDataUtil::getModuleNameWithIndex_withModuleList(page, units))
            << page;
        EXPECT_EQ(model.getUnitNameWithPageIndex(page),
                  ResourceDataUtil::getUnitNameWithIndex_withModuleList(page, units))
            << page;
    }
    // Agreement alone would also hold if both lookups were wrong in the same way, so some names
    // are fixed here. Page 19 lies in A and B, 45 in F and G, and -4 in E and H; the earlier entry
    // wins each time.
    EXPECT_EQ(model.getModuleUnitNameWithPageIndex(19), "A - 1");
    EXPECT_EQ(model.getModuleUnitNameWithPageIndex(45), "F - 6");
    EXPECT_EQ(model.getModuleUnitNameWithPageIndex(-4), "E - 5");
    EXPECT_EQ(model.getModuleUnitNameWithPageIndex(-6), "H - 8");
}

TEST_F(ModulesAndUnitsTest, TheModuleVersionIsReadFromTheModuleFolder) {
    book.moduleVersion("MODULE 1", "3\n").moduleVersion("MODULE 2", "beta");
    // The byte 0xFF cannot occur in UTF-8. This file gives 1, like a missing one, and not the 0 of
    // readable text without a number such as "beta".
    book.unitFile("MODULE 3", "data/MODULE 3/version.txt", {0xFF, 0xFE, '4'});
    book.write();
    EXPECT_EQ(ResourceDataUtil::getModuleVersionWithBookId_moduleName("7A1", "MODULE 1"), 3);
    EXPECT_EQ(ResourceDataUtil::getModuleVersionWithBookId_moduleName("7A1", "MODULE 2"), 0);
    EXPECT_EQ(ResourceDataUtil::getModuleVersionWithBookId_moduleName("7A1", "MODULE 3"), 1);
    EXPECT_EQ(ResourceDataUtil::getModuleVersionWithBookId_moduleName("7A1", "MODULE 4"), 1);
    // An id that is no book's folder name but leads to the parent folder gets the same 1 as a
    // module without a version file.
    EXPECT_EQ(ResourceDataUtil::getModuleVersionWithBookId_moduleName("..", "MODULE 1"), 1);
}

TEST_F(ModulesAndUnitsTest, AMissingOrMalformedModuleListGivesEmptyLists) {
    book.write();
    EXPECT_TRUE(ResourceDataUtil::getModuleListWithBookid("7A1").empty());
    EXPECT_TRUE(ResourceDataUtil::getDownloadEableModuleListWithBookid("7A1").empty());

    // Neither moduleList nor book is closed. The whole document is rejected, so even the complete
    // module and the three-field entry in front of the break are not returned.
    book.unitsXml("<book><moduleList><module><name>M1</name></module><moduleobj>1,2,M1</moduleobj>");
    book.write();
    EXPECT_TRUE(ResourceDataUtil::getModuleListWithBookid("7A1").empty());
    EXPECT_TRUE(ResourceDataUtil::getDownloadEableModuleListWithBookid("7A1").empty());
}

}  // namespace
}  // namespace parlivo
