/*
 * Exercises the download store against a database and files in the sandbox: how identities and
 * paths follow from a book code, how a row changes as a download goes on, and what a clearing or a
 * removal takes away. Resource builds the identities and locations, and Util changes the rows and
 * files that belong to them. An identity such as book_7A1 or module__7B__M1 carries both kind and
 * code; it is the key of a row and decides which files are cleared with it. The signed-in user is
 * shared state that changes the shelf checks.
 */
#include <filesystem>

#include <sys/stat.h>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DBInit.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUser.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/FileIo.h"
#include "platform/net/HttpClient.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/packages/DownloadTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;
using Resource = Resource_RecordOfKindsDownload;
using Util = Util_RecordOfKindsDownload;

class RecordOfKindsDownloadTest : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        DBInit::dbInit();
    }

    static std::string books() { return ConfigGlobal::cachePathBooks(); }

    static void touch(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        fileio::writeFileAtomically(path, "x", 0644);
    }

    // Replaces the login user in the shared configuration. The shelf checks and removals take no
    // user argument, so this call alone decides whose shelf they work for.
    static void signIn(std::int32_t userId) {
        auto user = std::make_shared<ModelUser>();
        user->setUserId(userId);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
    }
};

TEST_F(RecordOfKindsDownloadTest, IdentitiesSplitBackAndNameTheirKind) {
    const std::string book = Resource::identityOfBookWithEid("7A1");
    EXPECT_EQ(book, "book_7A1");
    EXPECT_EQ(Resource::bookEidWithIdentity(book), "7A1");
    // Module identities join their parts with two underscores, book identities with one. The space
    // in the module name has to survive the way there and back.
    const std::string module = Resource::identityOfUnitWithBookEid_module("7A1", "MODULE 2");
    EXPECT_EQ(module, "module__7A1__MODULE 2");
    EXPECT_EQ(Resource::eidOfUnitsWithIdentity(module), "7A1");
    EXPECT_EQ(Resource::moduleOfUnitsWithIdentity(module), "MODULE 2");

    // The whole first part decides the kind, not a common beginning: "books_7A1" is unknown, while
    // a bare "book" without any code still counts as a book.
    const std::pair<const char*, DownloadTaskKind> kinds[] = {{"book_7A1", DownloadTaskKindBook},
                                                              {"module__7A1__M", DownloadTaskKindModule},
                                                              {"books_7A1", DownloadTaskKindUnknown},
                                                              {"", DownloadTaskKindUnknown},
                                                              {"book", DownloadTaskKindBook}};
    for (const auto& [identity, kind] : kinds) {
        EXPECT_EQ(Resource::taskKindOfDownload(identity), kind) << identity;
    }
}

TEST_F(RecordOfKindsDownloadTest, LocationsAreInsideTheBooksFolderOrEmpty) {
    struct Case {
        std::string code;
        std::string folder, zip, temp, moduleFolder, moduleTemp;
    };
    const std::string b = books() + "/";
    // Folder and zip names take the code as it is, so ".." would lead out of the books folder and
    // gives an empty path. In a resume name the same code sits between "book_" and "_temp", where
    // it is an ordinary part of a file name, so it is accepted. "a/../.." brings its own
    // separators and is refused in every location.
    const Case cases[] = {
        {"7A1", b + "7A1", b + "7A1.zip", b + "book_7A1_temp", b + "7A1/", b + "book_unit_7A1_MODULE 2_temp"},
        // Trimmed in the resume names only; "null" counts as no code there.
        {" 7A1 ", b + " 7A1 ", b + " 7A1 .zip", b + "book_7A1_temp", b + " 7A1 /",
         b + "book_unit_7A1_MODULE 2_temp"},
        {"null", b + "null", b + "null.zip", b + "book__temp", b + "null/", b + "book_unit__MODULE 2_temp"},
        // A code that cannot name a file there never becomes the books folder or a way out of it.
        {"", "", "", b + "book__temp", "", b + "book_unit__MODULE 2_temp"},
        {"..", "", "", b + "book_.._temp", "", b + "book_unit_.._MODULE 2_temp"},
        {"a/../..", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code \"" + c.code + "\"");
        EXPECT_EQ(Resource::directoryOfDownloadBookWithEid(c.code), c.folder);
        EXPECT_EQ(Resource::directoryOfZipDownloadBookWithEid(c.code), c.zip);
        EXPECT_EQ(Resource::directoryOfCacheBookWithEid(c.code), c.temp);
        EXPECT_EQ(Resource::directoryOfDownloadBookModuleWithEid(c.code), c.moduleFolder);
        // The book id appears in none of the expected names; only the code and the module name
        // shape the path.
        EXPECT_EQ(Resource::directoryOfCacheBookModuleCacheWithBookId_eid_module("id", c.code, "MODULE 2"),
                  c.moduleTemp);
    }
    // White space around the module name is trimmed, the line break included, so this names the
    // same package as "MODULE 2".
    EXPECT_EQ(Resource::directoryOfZipDownloadBookModuleWithBookId_eid_module("", "7A1", " MODULE 2\n"),
              b + "book_unit_7A1_MODULE 2.zip");
    EXPECT_TRUE(fs::is_directory(books()));
}

TEST_F(RecordOfKindsDownloadTest, WithoutABooksFolderLocationsAreEmptyAndFileStepsDoNothing) {
    fs::create_directories(fs::path(books()).parent_path());
    // A plain file at this path means the folder can neither be found nor created, which brings
    // out the failure without touching permissions. Its parent has to exist first for the file to
    // be written.
    fileio::writeFileAtomically(books(), "a file where the folder should be", 0644);
    EXPECT_EQ(Resource::bookCacheLocalLocation(), "");
    EXPECT_EQ(Resource::directoryOfDownloadBookWithEid("7A1"), "");
    EXPECT_EQ(Resource::directoryOfCacheBookWithEid("7A1"), "");
    // The row can still be written without a books folder; only its locations stay empty. Clearing
    // it then has no path to delete, and the file standing in the folder's place must survive.
    Util::insertRecordOfDownloadWithResouce_identity("http://x/7A1.zip", "book_7A1");
    Util::updateRecordOfBookPath("7A1");
    Util::clearDownloadDataTotally("book_7A1");
    const auto row = Util::recordOfDownloadStateWithIdentity("book_7A1");
    EXPECT_EQ(row->downloadDownLocation(), "");
    EXPECT_EQ(row->tempLocation(), "");
    EXPECT_TRUE(fs::is_regular_file(books()));
}

TEST_F(RecordOfKindsDownloadTest, RemovalsNeverReachTheBooksFolderItselfOrOutsideIt) {
    const std::string kept = books() + "/7A1/book.xml";
    touch(kept);
    const std::string outside = ConfigGlobal::cachePathGrammar() + "/g.xml";
    touch(outside);
    // Some of these paths begin with the books folder yet resolve to its parent or to a neighbour,
    // so comparing the beginning of the text would not be enough to refuse them.
    for (const std::string& path :
         {std::string(), books(), books() + "/", books() + "/..", books() + "/../grammar", outside}) {
        Util::deleteFile(path);
    }
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(outside));
    // A path properly inside the folder is deleted with its contents, which shows that the
    // refusals above do not come from deleteFile doing nothing.
    Util::deleteFile(books() + "/7A1");
    EXPECT_FALSE(fs::exists(books() + "/7A1"));
}

// A broken download's resume note names the package's address and how far it came: the user's
// alone, as every file the application writes.
TEST_F(RecordOfKindsDownloadTest, AResumeNoteIsItsOwnersAlone) {
    const std::string note = Resource::directoryOfCacheBookWithEid("7A1");
    Util::writeResumeDataFile(note, Data{'{', '}'});
    struct stat status {};
    ASSERT_EQ(::stat(note.c_str(), &status), 0);
    // The mask takes in the setuid, setgid and sticky bits too, so the mode must be exactly read
    // and write for the owner.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(RecordOfKindsDownloadTest, RowOperations) {
    Util::insertRecordOfDownloadWithResouce_identity("http://host/a.zip", "book_7A1");
    auto row = Util::recordOfDownloadStateWithIdentity("book_7A1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->downloadState(), DownloadTaskStatePrepare);
    EXPECT_EQ(row->timeStampDownload(), kTestStartTime);
    // Inserting a row does not fill in its temp location; setting the paths is a separate step.
    EXPECT_EQ(row->tempLocation(), "");

    Util::updateRecordOfDownloadProgress_downloadData_totalData("book_7A1", 5, 9);
    Util::updateRecordOfDownloadState_state("book_7A1", DownloadTaskStateFailed);
    // Moving to Failed empties the stored address, so a retry has to insert one again. Moving to
    // Pause, further down, keeps it.
    EXPECT_EQ(Util::recordOfDownloadStateWithIdentity("book_7A1")->onlineLocationUrl(), "");
    // A new address for a failed row changes only the address.
    Util::insertRecordOfDownloadWithResouce_identity("http://host/b.zip", "book_7A1");
    row = Util::recordOfDownloadStateWithIdentity("book_7A1");
    EXPECT_EQ(row->downloadState(), DownloadTaskStateFailed);
    EXPECT_EQ(row->currentMeta(), 5);
    EXPECT_EQ(row->onlineLocationUrl(), "http://host/b.zip");
    Util::updateRecordOfDownloadState_state("book_7A1", DownloadTaskStatePause);
    EXPECT_EQ(Util::recordOfDownloadStateWithIdentity("book_7A1")->onlineLocationUrl(), "http://host/b.zip");

    struct Progress {
        std::int64_t completed, total, state;
    };
    // The state turns to Ending only when the count reaches a total above 0: 7 of 0 and 3 of 10
    // leave the row in Pause, 10 of 10 does not. The numbers are stored as given, even when the
    // count drops from 7 to 3.
    for (const auto& p : {Progress{7, 0, DownloadTaskStatePause}, Progress{3, 10, DownloadTaskStatePause},
                          Progress{10, 10, DownloadTaskStateEnding}}) {
        Util::updateRecordOfDownloadProgress_progress("book_7A1", DownloadProgress{p.completed, p.total});
        row = Util::recordOfDownloadStateWithIdentity("book_7A1");
        EXPECT_EQ(row->currentMeta(), p.completed);
        EXPECT_EQ(row->totalMeta(), p.total);
        EXPECT_EQ(row->downloadState(), p.state);
    }
    // Finds the row by its address instead of its identity, which works because the address b.zip
    // is still stored.
    Util::updateRecordOfDownloadStateWithLocation_state("http://host/b.zip", DownloadTaskStateDuring);
    EXPECT_EQ(Util::recordOfDownloadStateWithIdentity("book_7A1")->downloadState(), DownloadTaskStateDuring);
    // Removes the row altogether, so a finished download is recognised by having none.
    Util::downloadDownTheTaskWithIdentity("book_7A1");
    EXPECT_FALSE(Util::recordOfDownloadStateWithIdentity("book_7A1"));
}

TEST_F(RecordOfKindsDownloadTest, ClearingRemovesTheFilesOfItsKindAndKeepsTheRow) {
    Util::insertRecordOfDownloadWithResouce_identity("u", "book_7A1");
    Util::updateRecordOfBookPath("7A1");
    Util::insertRecordOfDownloadWithResouce_identity("u", "module__7B__M1");
    Util::updateRecordOfModulePath_moduleName("7B", "M1");
    Util::updateRecordOfDownloadProgress_downloadData_totalData("book_7A1", 5, 9);
    Util::updateRecordOfDownloadState_state("book_7A1", DownloadTaskStatePause);
    // Lays out the same three things for both kinds: a resume file, a zip and an unpacked folder,
    // so the difference in what gets cleared can be seen.
    for (const std::string& path :
         {books() + "/book_7A1_temp", books() + "/7A1.zip", books() + "/7A1/book.xml",
          books() + "/book_unit_7B_M1_temp", books() + "/book_unit_7B_M1.zip", books() + "/7B/book.xml"}) {
        touch(path);
    }
    Util::clearDownloadDataTotally("book_7A1");
    Util::clearDownloadDataTotally("module__7B__M1");
    for (const char* gone :
         {"book_7A1_temp", "7A1.zip", "7A1", "book_unit_7B_M1_temp", "book_unit_7B_M1.zip"}) {
        EXPECT_FALSE(fs::exists(books() + "/" + gone)) << gone;
    }
    // The module's resume file and zip are gone, but the folder is that of the whole book and can
    // hold other modules, so clearing one module must leave it.
    EXPECT_TRUE(fs::exists(books() + "/7B/book.xml"));
    const auto row = Util::recordOfDownloadStateWithIdentity("book_7A1");
    EXPECT_EQ(row->downloadState(), DownloadTaskStatePause);
    // The counts return to 0 while state and address stay, so the same row can be loaded again
    // from the beginning.
    EXPECT_EQ(row->currentMeta(), 0);
    EXPECT_EQ(row->totalMeta(), 0);
    EXPECT_EQ(row->onlineLocationUrl(), "u");
}

TEST_F(RecordOfKindsDownloadTest, ShelfChecksByBookCode) {
    // Signed out: the folder alone is not enough, the signed-out shelf must hold the book.
    for (const char* code : {"A", "B", "C"}) {
        fs::create_directories(books() + "/" + code);
    }
    DownloadHarness::addShelfRow(0, "id-A", "A");
    DownloadHarness::addShelfRow(0, "id-B", "B");
    DownloadHarness::addShelfRow(5, "id-C", "C");
    // D has a row and a folder, E a row without a folder, and F neither. A, B and C have folders
    // but no row.
    Util::insertRecordOfDownloadWithResouce_identity("u", "book_D");
    fs::create_directories(books() + "/D");
    Util::insertRecordOfDownloadWithResouce_identity("u", "book_E");

    struct Case {
        const char* code;
        ShelfBookCheck signedOut, signedIn;
        BookPackageState state;
    };
    // The two checks weigh the same facts differently. For D, bookStateInLocal lets the folder win
    // and answers present, while the shelf check lets the download row win and answers not yet
    // downloaded.
    const Case cases[] = {
        {"A", ShelfBookCheckReady, ShelfBookCheckReady, BookPackageStatePresent},
        {"B", ShelfBookCheckReady, ShelfBookCheckReady, BookPackageStatePresent},
        {"C", ShelfBookCheckPackageMissing, ShelfBookCheckReady, BookPackageStatePresent},
        {"D", ShelfBookCheckNotYetDownloaded, ShelfBookCheckNotYetDownloaded, BookPackageStatePresent},
        {"E", ShelfBookCheckNotYetDownloaded, ShelfBookCheckNotYetDownloaded, BookPackageStateDownloading},
        {"F", ShelfBookCheckPackageMissing, ShelfBookCheckPackageMissing, BookPackageStateMissing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::bookOfUserStateInLocal(c.code), c.signedOut) << c.code;
        EXPECT_EQ(Util::bookStateInLocal(c.code), c.state) << c.code;
    }
    // User 9 has no shelf rows, yet C becomes ready although it stands only on user 5's shelf:
    // once someone is signed in, the check does not ask for a shelf row of that user.
    signIn(9);
    for (const auto& c : cases) {
        EXPECT_EQ(Util::bookOfUserStateInLocal(c.code), c.signedIn) << c.code;
    }
}

TEST_F(RecordOfKindsDownloadTest, RemovingABookWithItsPackageKeepsTheBookRowAndOtherUsersShelves) {
    signIn(9);
    // The same book stands on three shelves: that of the signed-in user 9, the signed-out one with
    // id 0, and that of user 5. B is there to show that user 9's other books are left alone.
    DownloadHarness::addShelfRow(9, "id-A", "A");
    DownloadHarness::addShelfRow(0, "id-A", "A");
    DownloadHarness::addShelfRow(5, "id-A", "A");
    DownloadHarness::addShelfRow(9, "id-B", "B");
    ModelBookStoreShare book;
    book.setBookId("id-A");
    book.setBookCode("A");
    book.setBookCachePath(books() + "/A");
    ASSERT_TRUE(book.insert());
    ModelBookRecordOfDownloadUnit mark;
    mark.setBookId("id-A");
    mark.setModuleName("M1");
    ASSERT_TRUE(mark.insert());
    touch(books() + "/A/book.xml");

    int finished = 0;
    Util::deleteUserShelfBookCombineLocalResourceWithEid_finishRefreshView("A", [&] { ++finished; });
    // The callback has run exactly once by the time the call returns, so nothing has to be waited
    // for before checking.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fs::exists(books() + "/A"));
    std::vector<std::pair<int, std::string>> shelf;
    for (const auto& row : ModelBookStoreUser::all()) {
        shelf.emplace_back(row->userId(), row->bookCode());
    }
    // The rows of user 9 and of the signed-out shelf are both gone. User 5 keeps the row for A
    // although the package is no longer on disk.
    EXPECT_EQ(shelf, (std::vector<std::pair<int, std::string>>{{5, "A"}, {9, "B"}}));
    const auto rows = ModelBookStoreShare::all();
    ASSERT_EQ(rows.size(), 1u);
    // The book row stays but its path is emptied, so it does not point at the deleted folder. The
    // marks for downloaded modules go too, since their files went with it.
    EXPECT_EQ(rows[0]->bookCachePath(), "");
    EXPECT_TRUE(ModelBookRecordOfDownloadUnit::all().empty());

    Util::deleteUserShelfBookWithEid_finishRefreshView("B", [&] { ++finished; });
    EXPECT_EQ(finished, 2);
    // Taking B off leaves just user 5's row for A.
    EXPECT_EQ(ModelBookStoreUser::all().size(), 1u);
}

}  // namespace
}  // namespace parlivo::testing
