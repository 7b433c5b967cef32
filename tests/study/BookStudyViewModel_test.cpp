// The study view model: counters, the page on show, its readers and the sign-in gate.
#include "study/BookStudyViewModel.h"

#include <filesystem>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/UtilLoginMethod.h"
#include "fixtures/BookPackageBuilder.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/text/NSStringAES.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using testing::Menu;
using testing::WordEntry;

// Each test writes its own book "7A1" into the sandbox's cache and then creates a view model over
// it. The book has to be on disk before the model is asked for its counts and paths, so
// book.write() comes first.
class BookStudyViewModelTest : public testing::SandboxTest {
  protected:
    // Puts a user with this id into the shared ConfigGlobal, where the sign-in checks look. The id
    // 0 makes a user object that still counts as signed out.
    static void signIn(int userId) {
        auto user = std::make_shared<ModelUser>();
        user->setUserId(userId);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
    }

    BookPackageBuilder book{"7A1"};
};

// The description totals 2 + 110 + 8 = 120 pages and the model adds fixed extras: countTotal is
// 120 + 3, countAppends is 8 + 1, and arrPaths holds one entry fewer than countTotal, 122.
TEST_F(BookStudyViewModelTest, CountersFollowTheBookDescription) {
    book.covers(2).contentPages(110).appends(8);
    book.write();
    const BookStudyViewModel model("42", "7A1");
    EXPECT_EQ(model.bookId(), "42");
    EXPECT_EQ(model.bookEid(), "7A1");
    EXPECT_EQ(model.countTotal(), 123);
    EXPECT_EQ(model.countCovers(), 2);
    EXPECT_EQ(model.countContents(), 110);
    EXPECT_EQ(model.countAppends(), 9);
    ASSERT_EQ(model.arrPaths().size(), 122u);
    // The back cover, the last position, shows the page number countTotal - countCovers - 2.
    EXPECT_EQ(model.arrPaths().back(),
              ConfigGlobal::cachePathBooks() + "/7A1/" + NSStringAES::MD5String("jpgPage/backcover.jpg"));
    // Both sides are 119 here: the last index 121 less 2 covers, and 123 - 2 - 2.
    EXPECT_EQ(static_cast<int>(model.arrPaths().size()) - 1 - model.countCovers(),
              model.countTotal() - model.countCovers() - 2);
    EXPECT_EQ(model.modelXml()->totalpages(), 120);
}

TEST_F(BookStudyViewModelTest, ThePageOnShowBringsItsUnitAndItsHotSpots) {
    book.covers(1).contentPages(6).appends(1);
    book.module("MODULE 1", 1, 6).unit("Unit 1", 1, 3, "Hello").unit("Unit 2", 4, 6, "School");
    book.page(2).clickRead("c2", {1, 2, 3, 4}, "two");
    book.page(3)
        .clickRead("c3", {1, 2, 3, 4}, "three")
        .translation("t3", {5, 6, 7, 8}, "你好")
        .grammar("g3", {9, 9, 9, 9}, "语法")
        .word(WordEntry("hello").entry("hel-lo"))
        .menu(Menu("m3", 900, 80).audio("听录音", "m1.mp3").voice("FollowRead", "跟读", "a1/voice.xml"));
    book.page(5).clickRead("c5", {1, 2, 3, 4}, "five");
    book.write();

    BookStudyViewModel model("42", "7A1");
    // The two units of the one module are two entries in arrModules, while arrModuleUnitList
    // groups them under a single entry.
    ASSERT_EQ(model.arrModules().size(), 2u);
    ASSERT_EQ(model.arrModuleUnitList().size(), 1u);
    EXPECT_EQ(model.arrModuleUnitList()[0]->units()->at(1)->title(), "School");
    EXPECT_TRUE(model.arrDownloadableModules().is_null());
    // Nothing is read before the first page is shown.
    EXPECT_EQ(model.currentModuleUnit(), std::nullopt);
    // The readers answer nullopt as long as no page has been followed. A followed page with
    // nothing on it gives an empty list instead, as the back cover does at the end of this test.
    EXPECT_EQ(model.getBlockInfosWithContentPageIndex(3), std::nullopt);
    EXPECT_EQ(model.getMenusWithContentPageIndex(3), std::nullopt);
    EXPECT_EQ(model.getTranslateWithContentPageIndex(3), std::nullopt);
    EXPECT_EQ(model.getGrammarWithContentPageIndex(3), std::nullopt);
    EXPECT_EQ(model.getNewWordsWithContentPageIndex(3), std::nullopt);

    // Positions count from the first cover, so the page number is the position less the covers: 4
    // - 1 = 3. Page 3 is the last page of "Unit 1".
    model.followPageAtPosition(4);  // content page 3
    EXPECT_EQ(model.lastReadPage(), 4);
    EXPECT_EQ(model.currentPage(), 3);
    EXPECT_EQ(model.currentModule(), "MODULE 1");
    EXPECT_EQ(model.currentUnit(), "Unit 1");
    EXPECT_EQ(model.currentModuleUnit(), "MODULE 1 - Unit 1");
    const auto unitFolder =
        ConfigGlobal::cachePathBooks() + "/7A1/" + NSStringAES::MD5String16("MODULE 1 - Unit 1");
    // The path is built from two hashes: MD5String16 of the joined module and unit names the
    // folder, MD5String of the file's path inside the package names the file. One block is
    // expected because "c2" and "c5" belong to other pages.
    const auto blocks = model.getBlockInfosWithContentPageIndex(model.currentPage());
    ASSERT_EQ(blocks->size(), 1u);
    EXPECT_EQ((*blocks)[0]->filePath,
              unitFolder + "/" + NSStringAES::MD5String("data/MODULE 1 - Unit 1/audio/three.mp3"));
    const auto menus = model.getMenusWithContentPageIndex(3);
    ASSERT_EQ(menus->size(), 1u);
    // The builder's menu was given neither a unit nor a book code; the model fills both in from
    // the page on show.
    EXPECT_EQ((*menus)[0]->item.at(1)->moduleName, "MODULE 1 - Unit 1");
    EXPECT_EQ((*menus)[0]->item.at(1)->bid, "7A1");
    EXPECT_EQ(model.getTranslateWithContentPageIndex(3)->at(0)->des, "你好");
    EXPECT_EQ(model.getGrammarWithContentPageIndex(3)->at(0)->des, "语法");
    EXPECT_EQ(model.getNewWordsWithContentPageIndex(3)->at(0)->modelWordNode->entry, "hel-lo");

    model.followPageAtPosition(6);  // content page 5, the second unit
    EXPECT_EQ(model.currentPage(), 5);
    EXPECT_EQ(model.currentUnit(), "Unit 2");
    EXPECT_EQ(model.getBlockInfosWithContentPageIndex(5)->at(0)->cid, "c5");

    // Covers and the first content page have no page number and no unit.
    for (const int position : {0, 1, 2}) {
        model.followPageAtPosition(position);
        EXPECT_EQ(model.lastReadPage(), position);
        EXPECT_EQ(model.currentPage(), 0);
        EXPECT_EQ(model.currentModule(), "");
        EXPECT_EQ(model.currentUnit(), "");
        EXPECT_EQ(model.currentModuleUnit(), "");
    }

    // The book has 1 + 6 + 1 = 8 pages and two more positions, so 9 is the last. It gets the
    // number 9 - 1 = 8 although the units end at page 6.
    model.followPageAtPosition(9);  // the back cover, outside every unit
    EXPECT_EQ(model.currentPage(), 8);
    EXPECT_EQ(model.currentModuleUnit(), "");
    EXPECT_TRUE(model.getBlockInfosWithContentPageIndex(8)->empty());
}

// The five readers of a page share one reading of its files; showing a page again, or
// another book, reads what is on disk then.
TEST_F(BookStudyViewModelTest, ReadersShareOneReadingOfThePageUntilThePageOrTheBookChanges) {
    // Each call builds a fresh edition, so the number of translations on page 3 tells which
    // edition was read: 1 and later 2 for "7A1", 3 for "7B1".
    const auto writeBook = [](const std::string& code, int translations) {
        BookPackageBuilder edition(code);
        edition.covers(1).contentPages(4).appends(1);
        edition.module("MODULE 1", 1, 4).unit("Unit 1", 1, 4, "Hello");
        for (int i = 0; i < translations; ++i) {
            edition.page(3).translation("t" + std::to_string(i), {1, 2, 3, 4}, "你好");
        }
        edition.write();
    };
    writeBook("7A1", 1);
    writeBook("7B1", 3);
    BookStudyViewModel model("42", "7A1");
    model.followPageAtPosition(4);  // content page 3
    ASSERT_EQ(model.getTranslateWithContentPageIndex(3)->size(), 1u);

    writeBook("7A1", 2);
    EXPECT_EQ(model.getTranslateWithContentPageIndex(3)->size(), 1u) << "read again while shown";
    // Following the position already on show is enough to drop the earlier reading, so the second
    // translation appears.
    model.followPageAtPosition(4);
    EXPECT_EQ(model.getTranslateWithContentPageIndex(3)->size(), 2u);

    // A new book code drops the reading but keeps the page: page 3 of the other book is read
    // without another followPageAtPosition.
    model.setBookEid("7B1");
    EXPECT_EQ(model.getTranslateWithContentPageIndex(3)->size(), 3u);
}

TEST_F(BookStudyViewModelTest, ASignedOutReaderMayUseOnlyTheFirstUnitOfModuleOne) {
    // Each range gives the first page, the last page and a name. The adjacent literals join into
    // one string, so the fifth name is "MODULE 1" without a unit, and the blank before the closing
    // quote is part of it.
    book.contentPages(100).moduleObj(
        "1,20,MODULE 1 - Unit 1|21,40,MODULE 1 - Unit 2|41,60,MODULE 2 - Unit 1|61,70,Revision|71,80,MODULE "
        "1|"
        "81,90,Module 1 - Unit 1");
    book.write();
    BookStudyViewModel model("42", "7A1");
    struct Case {
        int page;
        bool signedOutNeedsLogin;
    };
    // The book has no covers, so position and page number agree. Page 71 is open because the bare
    // "MODULE 1" counts as free too. Page 81 needs a sign-in because its name differs in case, and
    // page 95 because no range holds it.
    const Case cases[] = {{1, false}, {2, false},  {20, false}, {21, true}, {41, true},
                          {61, true}, {71, false}, {81, true},  {95, true}};
    for (const auto& c : cases) {
        model.followPageAtPosition(c.page);
        // The case before ended with user 7 signed in, so the login is cleared first. The page is
        // not followed again after a change of user: needLoginIn looks at the current user on each
        // call.
        ConfigGlobal::clearLoginInfo();
        EXPECT_EQ(model.needLoginIn(), c.signedOutNeedsLogin) << c.page;
        signIn(0);  // the empty user is nobody
        EXPECT_EQ(model.needLoginIn(), c.signedOutNeedsLogin) << c.page;
        signIn(7);
        EXPECT_TRUE(UtilLoginMethod::userIsLogined());
        EXPECT_FALSE(model.needLoginIn()) << c.page;
    }
}

TEST_F(BookStudyViewModelTest, TheModuleVersionIsThatOfTheCurrentModule) {
    book.contentPages(10).module("MODULE 1", 1, 5).unit("Unit 1", 1, 5).unit("Unit 2", 6, 10);
    // The module and its unit carry different versions, so the result 4 shows that the module's
    // own was read, not the unit's 9.
    book.moduleVersion("MODULE 1", "4").moduleVersion("MODULE 1 - Unit 1", "9");
    book.write();
    BookStudyViewModel model("42", "7A1");
    model.followPageAtPosition(3);
    EXPECT_EQ(model.localModuleVersion(), 4);
    std::filesystem::remove_all(ConfigGlobal::cachePathBooks() + "/7A1/" +
                                NSStringAES::MD5String16("MODULE 1"));
    // With the module's folder gone the version falls back to 1. The model was not told of the
    // removal, so the version is looked up at the time of the call.
    EXPECT_EQ(model.localModuleVersion(), 1);
}

TEST_F(BookStudyViewModelTest, AnEmptyOrMissingBookOpensWithNothingToRead) {
    for (const bool folderExists : {true, false}) {
        if (folderExists) {
            std::filesystem::create_directories(ConfigGlobal::cachePathBooks() + "/7A1");
        }
        BookStudyViewModel model("42", "7A1");
        // The fixed extras remain with no pages at all: 0 + 3 in total, 0 + 1 appends, and 3 - 1 =
        // 2 paths that hold a placeholder text.
        EXPECT_EQ(model.countTotal(), 3);
        EXPECT_EQ(model.countAppends(), 1);
        EXPECT_THAT(model.arrPaths(), ::testing::ElementsAre("no data", "no data"));
        EXPECT_TRUE(model.arrModules().empty());
        EXPECT_TRUE(model.arrModuleUnitList().empty());
        // Position 5 lies beyond the two paths and is still taken as page 5. As a page has now
        // been followed, the readers give empty lists rather than nullopt.
        model.followPageAtPosition(5);
        EXPECT_EQ(model.currentPage(), 5);
        EXPECT_EQ(model.currentModuleUnit(), "");
        EXPECT_TRUE(model.getBlockInfosWithContentPageIndex(5)->empty());
        EXPECT_TRUE(model.getMenusWithContentPageIndex(5)->empty());
        EXPECT_TRUE(model.getNewWordsWithContentPageIndex(5)->empty());
        // A page outside every unit is not part of the free first unit, so a signed-out reader is
        // asked to sign in.
        EXPECT_TRUE(model.needLoginIn());
        EXPECT_EQ(model.localModuleVersion(), 1);
    }
}

TEST_F(BookStudyViewModelTest, ExtremeCountsSaturateInsteadOfOverflowing) {
    book.bookXml(
        "<book><totalpages>-2147483648</totalpages><coverpages>2147483647</coverpages>"
        "<contentpages>2147483647</contentpages></book>");
    book.write();
    BookStudyViewModel model("42", "7A1");
    // The total still fits: -2147483648 + 3. The appends, which take both huge counts off the
    // total, would fall far below the range and stop at its lower end. A negative total leaves no
    // paths.
    EXPECT_EQ(model.countTotal(), -2147483645);
    EXPECT_EQ(model.countAppends(), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(model.arrPaths().empty());
    // The largest position less the equally large number of covers is 0, so this subtraction stays
    // in range.
    model.followPageAtPosition(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(model.currentPage(), 0);
}

}  // namespace
}  // namespace parlivo
