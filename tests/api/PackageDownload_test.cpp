/*
 * Runs book and module package downloads against a test server and checks both what the callbacks
 * report and what is left on disk. A test registers a reply, starts a transfer through
 * downloadBook or downloadModule, and calls settle before it looks at the result. Disk state is
 * compared as whole trees, so a missing, extra or changed file makes the maps unequal. The thread
 * of the report matters too: results that come after unpacking are expected off the main thread,
 * transfer failures and refused names on it.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "api/NetworkService.h"
#include "fixtures/BookPackageBuilder.h"
#include "fixtures/PackageFiles.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/Sandbox.h"
#include "tests/support/CallbackOutcome.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/servers/ApiTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

// The parent folders are created first because an ofstream does not create them; without that the
// write would silently produce no file.
void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything below the folder: relative path to contents, a folder as "<path>/" to "".
std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    std::error_code error;
    // The error_code overload makes a missing folder give an empty map instead of an exception.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it); ++it) {
        const std::string relative = fs::relative(it->path(), folder).string();
        // The trailing slash keeps empty folders in the comparison and stops a folder from
        // matching a file of the same name.
        tree[it->is_directory() ? relative + "/" : relative] = it->is_directory() ? "" : readFile(it->path());
    }
    return tree;
}

// What the blocks of one package download received.
using PathOutcome = CallbackOutcome<std::string>;

class PackageDownloadTest : public ApiTest {
  protected:
    static std::string books() { return ConfigGlobal::cachePathBooks(); }

    // An empty path is passed on as an empty location, which leaves the resume data as the only
    // source of the address. The call returns while the transfer may still be running, and the
    // returned outcome fills in later, so call settle before reading it.
    PathOutcome downloadBook(const std::string& path, const std::string& bookId,
                             const Data& resumeData = {}) {
        PathOutcome outcome;
        NetworkService::downLoadBookWithLocation_bookId_parameters_resumeData_progress_success_failure(
            path.empty() ? "" : server.url(path), bookId, Value(), resumeData, nullptr, outcome.success(),
            outcome.failure());
        return outcome;
    }

    // The module name is a Value so that a test can pass null. When task is given it receives
    // whatever the service returned, which is a null pointer for a refused name.
    PathOutcome downloadModule(const std::string& path, const std::string& bookId, const Value& moduleName,
                               std::shared_ptr<HttpTask>* task = nullptr) {
        PathOutcome outcome;
        auto started = NetworkService::
            downLoadBookModuleUnitWithLocation_bookId_parameters_resumeData_progress_success_failure(
                server.url(path), bookId, moduleName, {}, nullptr, outcome.success(), outcome.failure());
        if (task) {
            *task = started;
        }
        return outcome;
    }

    // Waits for the first report and then for the transfer to end, so that a second report
    // would show too.
    static void settle(const PathOutcome& outcome) {
        // A failed ASSERT leaves only this helper, not the calling test, and needs a void
        // function. The checks that follow in the test still run, so they must cope with an
        // outcome that never arrived.
        ASSERT_TRUE(eventually([&] { return outcome.calls() > 0; }));
        ASSERT_TRUE(eventually([] {
            return NetworkService::sharedNetworkService()->serviceManager()->runningDownloads().empty();
        }));
        waitForIdle();
        EXPECT_EQ(outcome.calls(), 1);
    }

    static void expectUnpackFailure(const PathOutcome& outcome) {
        // The size is asserted before the entries are read, because indexing an empty vector is
        // undefined.
        ASSERT_EQ(outcome.failures().size(), 1u);
        EXPECT_EQ(outcome.failures()[0].domain, "com.qvd.Parlivo");
        EXPECT_EQ(outcome.failures()[0].code, 101);
        EXPECT_EQ(outcome.failures()[0].description, "解压失败");
        EXPECT_TRUE(outcome.successes().empty());
    }

    // The builder writes to a file, so the bytes for the server's reply are read back from it. The
    // zip goes into the temporary folder, which keeps it out of the books folder that the tests
    // list.
    static std::string zipOf(const BookPackageBuilder& book) {
        const std::string path = Sandbox::current().tmpPath() + book.bookCode() + "-package.zip";
        book.writeZip(path);
        return readFile(path);
    }

    // Writes the same builder out as plain files, without any zip, so the expected tree does not
    // depend on the unpacking under test.
    static std::map<std::string, std::string> treeOfBook(const BookPackageBuilder& book) {
        const std::string folder = Sandbox::current().tmpPath() + "expected-" + book.bookCode();
        book.writeTo(folder);
        return treeOf(folder);
    }

    // A book already on the device, with a file that no package holds.
    static std::map<std::string, std::string> installOldBook(const std::string& code) {
        // The extra file shows whether a new package replaces the folder or is merged into it, and
        // the differing book.xml shows whether old contents survive. Tests of failures compare the
        // returned tree with the folder afterwards.
        writeFile(books() + "/" + code + "/only-in-old-book.txt", "old");
        writeFile(books() + "/" + code + "/book.xml", "<old/>");
        return treeOf(books() + "/" + code);
    }

    static BookPackageBuilder newBook() {
        BookPackageBuilder book("7A1");
        book.name("New").covers(1).contentPages(4);
        book.module("MODULE 1", 1, 4).unit("Unit 1", 1, 2).unit("Unit 2", 3, 4);
        return book;
    }
};

TEST_F(PackageDownloadTest, WholeBookReplacesTheEarlierBookCompletely) {
    installOldBook("7A1");
    // What an unpacking killed half way left behind.
    writeFile(books() + "/.unpacking-7A1-Ab12Cd/page1.png", "half");
    const BookPackageBuilder book = newBook();
    server.on("GET", "/cdn/7A1.zip", Reply::file(zipOf(book)));

    const auto outcome = downloadBook("/cdn/7A1.zip", "7A1");
    settle(outcome);
    EXPECT_EQ(outcome.successes(), std::vector<std::string>{"下载并解压完成"});
    EXPECT_FALSE(outcome.allOnMainThread());  // on the transfer queue
    // Equality fails if only-in-old-book.txt is still there, so a merge of old and new files would
    // not pass.
    EXPECT_EQ(treeOf(books() + "/7A1"), treeOfBook(book));
    // Neither the zip nor any unpacking folder is left beside the book.
    EXPECT_EQ(treeOf(books()).count("7A1.zip"), 0u);
    // directory_iterator also lists names that begin with a dot, so the single entry proves that
    // the planted .unpacking-7A1-Ab12Cd folder is gone as well.
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(books())) {
        entries.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(entries, std::vector<std::string>{"7A1"});
}

TEST_F(PackageDownloadTest, CutOffWholeBookResumesFromItsResumeData) {
    const BookPackageBuilder book = newBook();
    const std::string package = zipOf(book);
    Reply cut = Reply::file(package);
    // Integer division fixes the cut: a package of 1001 bytes would stop after 500, and the second
    // request must then ask for "bytes=500-".
    cut.cutOffAfter = package.size() / 2;
    server.on("GET", "/cdn/7A1.zip", cut);

    const auto first = downloadBook("/cdn/7A1.zip", "7A1");
    settle(first);
    ASSERT_EQ(first.failures().size(), 1u);
    EXPECT_TRUE(first.allOnMainThread());
    ASSERT_FALSE(first.failures()[0].resumeData.empty());
    // A partial zip must not create the book folder, not even an empty one.
    EXPECT_FALSE(fs::exists(books() + "/7A1"));

    // The path now serves the whole package, so the second attempt is not cut off again.
    server.on("GET", "/cdn/7A1.zip", Reply::file(package));
    // No address is given here. The second request reaches the same path only because the resume
    // data carries it.
    const auto second = downloadBook("", "7A1", first.failures()[0].resumeData);
    settle(second);
    EXPECT_EQ(second.successes(), std::vector<std::string>{"下载并解压完成"});
    EXPECT_EQ(treeOf(books() + "/7A1"), treeOfBook(book));
    const auto requests = server.requestsTo("/cdn/7A1.zip");
    ASSERT_EQ(requests.size(), 2u);
    // Bytes count from zero, so the number received is also the position of the first byte still
    // needed.
    EXPECT_EQ(requests[1].header("Range"), "bytes=" + std::to_string(package.size() / 2) + "-");
}

// A package that arrives but cannot be unpacked reports one unpack failure, never success,
// and the book on the device stays exactly as it was.
TEST_F(PackageDownloadTest, PackageThatCannotBeUnpackedKeepsTheEarlierBook) {
    std::string badChecksum = zipWith({{"a.txt", std::string(4000, 'a')}, {"b.txt", std::string(4000, 'b')}});
    // Finding the run of 'b' relies on zipWith storing contents uncompressed. The changed byte no
    // longer fits the recorded checksum, while a.txt before it stays intact, so the failure comes
    // after an entry that could be unpacked.
    badChecksum[badChecksum.find(std::string(100, 'b')) + 50] = 'X';
    // The absolute path points into the test's own caches folder, where the loop can check that
    // nothing was written.
    const std::string absoluteEntry = Sandbox::current().cachesPath() + "/absolute-entry.txt";
    const struct {
        const char* name;
        std::string package;
        bool zipStays;  // an archive that does not open is kept for a later attempt
    } cases[] = {
        {"not a zip", "<html>sorry</html>", true},
        {"no entries", zipWith({}), true},
        {"damaged entry", badChecksum, false},
        {"entry leaving the folder", zipWith({{"book.xml", "<new/>"}, {"../escaped.txt", "x"}}), false},
        {"absolute entry", zipWith({{"book.xml", "<new/>"}, {absoluteEntry, "x"}}), false},
    };
    // The old book is installed once for all cases, so each case must leave it untouched for the
    // next one to start right.
    const auto oldBook = installOldBook("7A1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/cdn/7A1.zip", Reply::file(c.package));
        const auto outcome = downloadBook("/cdn/7A1.zip", "7A1");
        settle(outcome);
        expectUnpackFailure(outcome);
        EXPECT_FALSE(outcome.allOnMainThread());
        EXPECT_EQ(treeOf(books() + "/7A1"), oldBook);
        EXPECT_EQ(fs::exists(books() + "/7A1.zip"), c.zipStays);
        // Two cases leave their zip behind. It has to go before the listing below, which allows
        // only the book folder; for the other cases fs::remove finds nothing and does nothing.
        fs::remove(books() + "/7A1.zip");
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(books())) {
            entries.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(entries, std::vector<std::string>{"7A1"});
        // One level above an unpacking folder inside the books folder is the books folder itself,
        // which the listing covers. This looks in the caches folder as well.
        EXPECT_FALSE(fs::exists(Sandbox::current().cachesPath() + "/escaped.txt"));
        EXPECT_FALSE(fs::exists(absoluteEntry));
    }
}

// An HTML body under status 404 is never treated as a package. The same kind of body in a normal
// reply is reported as an unpack failure off the main thread, whereas here the status code comes
// through on the main thread and no zip is kept.
TEST_F(PackageDownloadTest, NotFoundIsATransferFailure) {
    const auto oldBook = installOldBook("7A1");
    server.on("GET", "/cdn/7A1.zip", Reply::withStatus(404, "<html>not found</html>"));
    const auto outcome = downloadBook("/cdn/7A1.zip", "7A1");
    settle(outcome);
    ASSERT_EQ(outcome.failures().size(), 1u);
    EXPECT_EQ(outcome.failures()[0].statusCode(), 404);
    EXPECT_TRUE(outcome.allOnMainThread());
    EXPECT_EQ(treeOf(books() + "/7A1"), oldBook);
    EXPECT_FALSE(fs::exists(books() + "/7A1.zip"));
}

TEST_F(PackageDownloadTest, ModulesUnpackIntoTheExistingBookFolder) {
    writeFile(books() + "/7A1/book.xml", "<book/>");
    // One file is overwritten and book.xml is in neither package, so the final tree tells a merge
    // from the replacement that a whole book gets.
    writeFile(books() + "/7A1/unit1/shared.mp3", "old recording");
    server.on("GET", "/cdn/m1.zip",
              Reply::file(zipWith({{"unit1/shared.mp3", "new recording"}, {"unit1/a.mp3", "a"}})));
    server.on("GET", "/cdn/m2.zip", Reply::file(zipWith({{"unit2/b.mp3", "b"}})));

    // Two modules of one book at once: each has its own temporary zip.
    std::shared_ptr<HttpTask> task;
    const auto first = downloadModule("/cdn/m1.zip", "7A1", "MODULE 1", &task);
    const auto second = downloadModule("/cdn/m2.zip", "7A1", "MODULE 2");
    EXPECT_TRUE(task);
    // Both transfers are started before either is waited for, so they can overlap.
    settle(first);
    settle(second);
    EXPECT_EQ(first.successes(), std::vector<std::string>{"下载并解压完成"});
    EXPECT_EQ(second.successes(), std::vector<std::string>{"下载并解压完成"});
    EXPECT_FALSE(first.allOnMainThread());
    const std::map<std::string, std::string> expected = {
        {"book.xml", "<book/>"}, {"unit1/", ""}, {"unit1/shared.mp3", "new recording"},
        {"unit1/a.mp3", "a"},    {"unit2/", ""}, {"unit2/b.mp3", "b"}};
    EXPECT_EQ(treeOf(books() + "/7A1"), expected);
    EXPECT_FALSE(fs::exists(books() + "/7A1_MODULE 1_moduletemp.zip"));
    EXPECT_FALSE(fs::exists(books() + "/7A1_MODULE 2_moduletemp.zip"));
}

TEST_F(PackageDownloadTest, ModulePackageLeavingTheFolderWritesNothing) {
    writeFile(books() + "/7A1/book.xml", "<book/>");
    // The whole caches folder is recorded, not just the book, so a leftover zip or a file outside
    // the books folder would show too.
    const auto before = treeOf(Sandbox::current().cachesPath());
    // A valid entry comes before the one that climbs out, so the test also proves that the valid
    // one is not written when a later entry is refused.
    server.on("GET", "/cdn/m1.zip", Reply::file(zipWith({{"unit1/a.mp3", "a"}, {"../../escaped.txt", "x"}})));
    const auto outcome = downloadModule("/cdn/m1.zip", "7A1", "MODULE 1");
    settle(outcome);
    expectUnpackFailure(outcome);
    EXPECT_EQ(treeOf(Sandbox::current().cachesPath()), before);
}

// Book ids and module names become folder and file names in the books folder; one that is
// not a single plain name is refused before anything is downloaded.
TEST_F(PackageDownloadTest, NamesThatAreNotOnePathComponentAreRefused) {
    // Ids such as ".", ".." and the empty string would resolve to the books folder or its parent;
    // this file would show damage there.
    writeFile(books() + "/keep.txt", "k");
    const auto before = treeOf(Sandbox::current().cachesPath());
    server.on("GET", "/cdn/p.zip", Reply::file(zipWith({{"a.txt", "a"}})));
    // A null module name marks a case about the book id, which is tried through both kinds of
    // download. The module cases have a valid id and go through the module download alone. The NUL
    // case passes the length 3, since a plain literal would end after "a".
    const struct {
        const char* name;
        std::string bookId;
        Value moduleName;
    } cases[] = {
        {"book ..", "..", Value()},
        {"book empty", "", Value()},
        {"book a/b", "a/b", Value()},
        {"book .", ".", Value()},
        {"book with backslash", "a\\b", Value()},
        {"book with NUL", std::string("a\0b", 3), Value()},
        {"module ..", "7A1", ".."},
        {"module empty", "7A1", ""},
        {"module x/y", "7A1", "x/y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PathOutcome> outcomes;
        if (c.moduleName.is_null()) {
            outcomes.push_back(downloadBook("/cdn/p.zip", c.bookId));
        }
        std::shared_ptr<HttpTask> task;
        outcomes.push_back(downloadModule("/cdn/p.zip", c.bookId, c.moduleName, &task));
        EXPECT_FALSE(task);
        for (const auto& outcome : outcomes) {
            settle(outcome);
            expectUnpackFailure(outcome);
            // A refusal carries the same domain and code 101 as a failed unpacking, but is
            // reported on the main thread.
            EXPECT_TRUE(outcome.allOnMainThread());
        }
    }
    // Checked after the loop, so it covers every case: no refused name may cause a request.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(treeOf(Sandbox::current().cachesPath()), before);
}

}  // namespace
}  // namespace parlivo::testing
