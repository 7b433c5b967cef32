/*
 * Checks the data behind the download screens: which shelf books are listed, how a selected book
 * shares its module lists, and how two kinds of queue holder track downloading and waiting
 * modules. The listing tests put rows and folders in place before creating a model, whose lists
 * run parallel by book index. The queue tests keep the pointer a holder hands out and read later
 * changes through it, so they also show that the holder goes on working on that same queue.
 */
#include "download/engine/ControlOfDownloadList.h"
#include "download/store/DownloadManagerModel.h"
#include "download/store/ServiceProgressOfManager.h"
#include "download/store/V3_ModelOfDownloadManager.h"
#include "library/ModelBookStoreUser.h"
#include "tests/support/packages/DownloadTest.h"

namespace parlivo::testing {
namespace {

using Names = std::vector<std::string>;

class DownloadListModelsTest : public DownloadTest {
  protected:
    // Writes the book and its shelf entry as two rows joined by the id "id-" plus the code. A
    // failed insert ends only this helper, not the calling test, although the test is still marked
    // as failed.
    static void addShelfBook(const std::string& code, double lastReadTime) {
        addBookRow("id-" + code, code, "MODULE 1");
        ModelBookStoreUser row;
        row.setUserId(0);
        row.setBookId("id-" + code);
        row.setBookCode(code);
        row.setLastReadTime(lastReadTime);
        ASSERT_TRUE(row.insert());
    }
    // Keeps the model's order, so comparing the result checks the order of the books as well as
    // which ones are listed.
    static Names codes(V3_ModelOfDownloadManager& model) {
        Names found;
        for (const auto& book : model.array_books()) {
            found.push_back(book.bookCode);
        }
        return found;
    }
};

TEST_F(DownloadListModelsTest, OnlyShelfBooksReadyOnTheDeviceAreListed) {
    {
        // Created before any shelf row exists: each list must be there and empty.
        V3_ModelOfDownloadManager empty;
        EXPECT_TRUE(empty.array_books().empty());
        EXPECT_TRUE(empty.array_books_name().empty());
        EXPECT_TRUE(empty.array_unitsOfKindsBook().empty());
        EXPECT_TRUE(empty.array_unitsOfUnDownloadBook().empty());
    }
    addShelfBook("READY1", 30);
    addShelfBook("OPEN", 20);     // its whole-book download is still open: answer 1
    addShelfBook("MISSING", 10);  // no folder: answer 2
    addShelfBook("READY2", 5);
    for (const auto& code : {"READY1", "OPEN", "READY2"}) {
        seedBookFolder(code);
    }
    // A paused task still counts as open, so having a folder is not enough to get this book
    // listed.
    seedDownload("OPEN", DownloadTaskStatePause);

    V3_ModelOfDownloadManager model;
    EXPECT_EQ(codes(model), (Names{"READY1", "READY2"}));
    DownloadManagerModel test;  // the personal tab's check: the same books
    ASSERT_EQ(test.array_books().size(), 2u);
    EXPECT_EQ(test.array_books()[1].bookCode, "READY2");
    EXPECT_EQ(test.array_books_name(), model.array_books_name());
    ASSERT_EQ(test.array_unitsOfKindsBook().size(), 2u);
    EXPECT_TRUE(test.array_unitsOfKindsBook()[0]->empty() && test.array_unitsOfKindsBook()[1]->empty());
    EXPECT_EQ(model.array_books_name(), (Names{"Book id-READY1", "Book id-READY2"}));
    // One inner list per listed book, so index 1 means READY2 here just as it does in array_books.
    ASSERT_EQ(model.array_unitsOfKindsBook().size(), 2u);
    ASSERT_EQ(model.array_unitsOfUnDownloadBook().size(), 2u);
    EXPECT_TRUE(model.array_unitsOfKindsBook()[1]->empty());
    // Compares the pointers, not the contents. Two books sharing one list would show each other's
    // modules.
    EXPECT_NE(model.array_unitsOfKindsBook()[0], model.array_unitsOfKindsBook()[1]);  // a list per book
}

TEST_F(DownloadListModelsTest, TheSelectionSharesTheBooksLists) {
    addShelfBook("READY1", 1);
    seedBookFolder("READY1");
    V3_ModelOfDownloadManager model;
    // The screen puts the fetched lists in place, then selects the book.
    model.array_unitsOfKindsBook()[0] = std::make_shared<Names>(Names{"MODULE 1", "MODULE 2"});
    *model.array_unitsOfUnDownloadBook()[0] = {"MODULE 2"};
    V3_ModelOfSelectBookInfoAboutDownload selection;
    selection.setSelectBook(model.array_books()[0]);
    // The selection takes the pointer the model holds now. Had the model's list been replaced
    // after this call, the selection would still hold the earlier one.
    selection.setArray_book_units(model.array_unitsOfKindsBook()[0]);
    selection.setArray_book_unDownloadUnits(model.array_unitsOfUnDownloadBook()[0]);

    // Changes run both ways: this clear through the selection empties the model's list, and the
    // push_back on the model's list below shows up in the selection.
    selection.array_book_unDownloadUnits()->clear();  // the last module finished
    EXPECT_TRUE(model.array_unitsOfUnDownloadBook()[0]->empty());
    model.array_unitsOfKindsBook()[0]->push_back("WORD");
    EXPECT_EQ(*selection.array_book_units(), (Names{"MODULE 1", "MODULE 2", "WORD"}));
    EXPECT_EQ(selection.selectBook().bookCode, "READY1");
}

TEST_F(DownloadListModelsTest, QueuesAreMadeOnlyWhenAskedFor) {
    ControlOfDownloadList control;
    // Removing from an identity that has no queue does nothing, and neither this nor the question
    // after it may add an entry.
    control.removeItFromWhichDownloadList_moduleName("7A1", "MODULE 1");
    EXPECT_FALSE(control.isItInDownloadingOrWaitingList_moduleName("7A1", "MODULE 1"));
    EXPECT_TRUE(control.dict_DetailInDownload().empty());

    const auto queue = control.conditionOfManagerOfidentity("7A1");
    EXPECT_EQ(queue->identityOfManager(), "7A1");
    // Asking again returns the same object rather than a fresh queue, which would lose the names
    // already in it.
    EXPECT_EQ(control.conditionOfManagerOfidentity("7A1"), queue);
    EXPECT_EQ(control.dict_DetailInDownload().size(), 1u);
    EXPECT_TRUE(queue->array_downloadUnit()->empty());
    // Room for two names is reserved while the list is still empty; a vector may reserve more than
    // asked, hence "at least".
    EXPECT_GE(queue->array_downloadUnit()->capacity(), 2u);
    EXPECT_TRUE(queue->array_end_download()->empty());

    *queue->array_downloadUnit() = {"MODULE 1"};
    *queue->array_waitingUnit() = {"MODULE 2", "MODULE 1"};
    // "MODULE 2" is only waiting and "MODULE 1" is in both lists, so this answer has to come from
    // the waiting list.
    EXPECT_TRUE(control.isItInDownloadingOrWaitingList_moduleName("7A1", "MODULE 2"));
    EXPECT_FALSE(control.isItInDownloadingOrWaitingList_moduleName("7A1", "WORD"));
    control.removeItFromWhichDownloadList_moduleName("7A1", "MODULE 1");
    // Has no effect, because "MODULE 2" is not downloading and removal looks only at that list.
    control.removeItFromWhichDownloadList_moduleName("7A1", "MODULE 2");
    EXPECT_TRUE(queue->array_downloadUnit()->empty());
    EXPECT_EQ(*queue->array_waitingUnit(), (Names{"MODULE 2", "MODULE 1"}));  // waiting names stay
    // Still true after its removal, since the waiting list holds "MODULE 1" as well.
    EXPECT_TRUE(control.isItInDownloadingOrWaitingList_moduleName("7A1", "MODULE 1"));
}

// Each step on the older queues, keyed by book id: what the queue of "b1" holds after it,
// and what the questions answer. Only modelOfManagerOfWhich makes a queue.
TEST_F(DownloadListModelsTest, OlderQueuesAreKeptByBookIdAndMadeOnlyByTheirModel) {
    using P = ServiceProgressOfManager;
    // The two name lists are the full contents expected after the step, not just what it changed.
    struct Step {
        const char* name;
        std::function<void(P&)> run;
        Names downloading;
        Names waiting;
    };
    P progress;
    // Four changes to a book id without a queue; all must pass quietly and leave the dictionary
    // empty.
    const auto unchangedWithoutAQueue = [](P& p) {
        p.addItToDownloadList_bookCode_moduleName("b1", "7A1", "M 1");
        p.addItToWaitingList_bookCode_moduleName("b1", "7A1", "M 1");
        p.removeItFromDownloadList_bookCode_moduleName("b1", "7A1", "M 1");
        p.clearWaitingList_bookCode("b1", "7A1");
    };
    unchangedWithoutAQueue(progress);
    EXPECT_TRUE(progress.downloadProgressTotal_dict().empty());
    EXPECT_FALSE(progress.isItInDownloadingOrWaitingList_bookCode_moduleName("b1", "7A1", "M 1"));
    EXPECT_FALSE(progress.isHasWaitingItems_bookCode("b1", "7A1"));

    const auto queue = progress.modelOfManagerOfWhich_bookCode("b1", "7A1");
    EXPECT_EQ(queue->bookId(), "b1");
    EXPECT_EQ(queue->bookCode(), "7A1");
    // The book id alone finds the queue: a different code still returns the one made for "7A1".
    // The steps below rely on this when they pass an empty code.
    EXPECT_EQ(progress.modelOfManagerOfWhich_bookCode("b1", "other code"), queue);
    EXPECT_GE(queue->array_downloadUnit()->capacity(), 2u);
    EXPECT_TRUE(queue->array_end_download()->empty());

    // The steps build on one another and must keep their order: the removals, for example, expect
    // the "M 1", "M 2" and "M 3" that the first step added.
    const Step steps[] = {
        {"appends",
         [](P& p) {
             p.addItToDownloadList_bookCode_moduleName("b1", "", "M 1");
             p.addItToWaitingList_bookCode_moduleName("b1", "", "M 2");
             p.addItToWaitingList_bookCode_moduleName("b1", "", "M 3");
         },
         {"M 1"},
         {"M 2", "M 3"}},
        {"an append of a name there already",
         [](P& p) {
             // Each list holds a name at most once, so adding "M 1" and "M 2" again leaves both as
             // they were.
             p.addItToDownloadList_bookCode_moduleName("b1", "", "M 1");
             p.addItToWaitingList_bookCode_moduleName("b1", "", "M 2");
         },
         {"M 1"},
         {"M 2", "M 3"}},
        {"another book id's changes",
         [](P& p) { p.clearWaitingList_bookCode("b2", "7A1"); },
         {"M 1"},
         {"M 2", "M 3"}},
        {"removals",
         [](P& p) {
             p.removeItFromWaitingList_bookCode_moduleName("b1", "", "M 2");
             // "M 3" is waiting, not downloading, so this removes nothing; each removal touches
             // only the list it names.
             p.removeItFromDownloadList_bookCode_moduleName("b1", "", "M 3");
         },
         {"M 1"},
         {"M 3"}},
        {"clearing the downloading list",
         [](P& p) { p.clearDownloadingList_bookCode("b1", ""); },
         {},
         {"M 3"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run(progress);
        EXPECT_EQ(*queue->array_downloadUnit(), step.downloading);
        EXPECT_EQ(*queue->array_waitingUnit(), step.waiting);
    }
    // After the steps only "M 3" is left, and it is waiting. The combined question must therefore
    // say yes where the downloading one says no.
    EXPECT_FALSE(progress.isItInDownloadingList_bookCode_moduleName("b1", "", "M 3"));
    EXPECT_TRUE(progress.isItInWaitingList_bookCode_moduleName("b1", "", "M 3"));
    EXPECT_TRUE(progress.isItInDownloadingOrWaitingList_bookCode_moduleName("b1", "", "M 3"));
    EXPECT_TRUE(progress.isHasWaitingItems_bookCode("b1", ""));
    EXPECT_FALSE(progress.isHasWaitingItems_bookCode("b2", ""));
    progress.clearWaitingList_bookCode("b1", "");
    EXPECT_FALSE(progress.isHasWaitingItems_bookCode("b1", ""));
    // Still one entry: neither the clear nor the question for "b2" made a queue, and emptying both
    // lists of "b1" did not drop its own.
    EXPECT_EQ(progress.downloadProgressTotal_dict().size(), 1u);
}

}  // namespace
}  // namespace parlivo::testing
