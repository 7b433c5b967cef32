// The messaging log's text viewers and its uploader: files read as UTF-8 or ASCII, the three
// viewers of the log manager, the scroll to the end, "退出"; the zip of the logs and the
// message databases, its upload and address, who may read it, that it goes once the upload has
// ended, and that one not written whole is not sent.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include "messaging/log/KOVALogUploader.h"
#include "messaging/log/KOVALogViewController.h"
#include "messaging/managers/KOVALogManager.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "platform/zip/ZipExtractor.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders first, since an output stream does not create them. The
// binary mode writes bytes such as \xE9 unchanged, and the temporary stream closes at the end of
// its statement, so the file is complete on return.
void writeLogFixture(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below the folder by its path relative to it, with its contents.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Keys are relative paths, so the result can be compared without regard to where the
            // folder lies. A file that cannot be read appears with empty contents instead of
            // stopping the walk.
            files[fs::relative(entry.path(), folder).string()] =
                fileio::readFile(entry.path().string()).value_or("");
        }
    }
    return files;
}

// Holds the screen that viewers are presented from and the outcome of an upload, which the
// completion writes into the fields for the test to read after waiting.
class MessagingLogTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        settings = show(std::make_shared<ui::ViewController>());
    }

    // Presents the viewer's stack over the settings screen; answers the text it shows.
    static std::vector<fs::path> zipsInTheTemporaryFolder() {
        std::vector<fs::path> zips;
        // Looks at the top level of the folder alone, so a zip in a subfolder would not be listed.
        for (const auto& entry : fs::directory_iterator(Sandbox::current().tmpPath())) {
            if (entry.path().extension() == ".zip") {
                zips.push_back(entry.path());
            }
        }
        return zips;
    }

    // Starts an upload of the logs; its completion keeps what it is handed and the zips (with
    // their modes) that lie in the temporary folder as the upload ends.
    void startUpload() {
        // The uploader is a temporary that is gone when this statement ends, while the completion
        // may run later and writes through this. A test therefore waits for idle before it reads
        // the fields or lets the fixture go.
        KOVALogUploader().upload([this](const std::string& url, const std::optional<ImError>& error) {
            address = url;
            failure = error;
            // The folder is listed inside the completion because the zip is expected to be gone by
            // the time the test has finished waiting.
            for (const auto& zip : zipsInTheTemporaryFolder()) {
                // The mask keeps the read, write and execute bits, so special mode bits do not
                // enter the later comparison.
                zipsWhileUploading[zip] = fs::status(zip).permissions() & fs::perms::all;
            }
        });
    }

    // Presents without animation and lets the driver settle before it looks up the text view, so
    // callers can measure layout and scroll position at once.
    std::shared_ptr<ui::TextView> present(const std::shared_ptr<ui::NavigationController>& viewer) {
        settings->presentViewController_animated_completion(viewer, false);
        driver.settle();
        return driver.findByKind<ui::TextView>();
    }
    std::shared_ptr<ui::TextView> presentFile(const std::string& path) {
        return present(
            ui::NavigationController::withRootViewController(KOVALogViewController::initWithFilepath(path)));
    }
    std::shared_ptr<ui::TextView> presentContent(const std::string& content) {
        return present(ui::NavigationController::withRootViewController(
            KOVALogViewController::initWithContent(content)));
    }

    std::shared_ptr<ui::ViewController> settings;
    // Unset until the completion has run. Comparing it with an empty string thus also proves that
    // the completion was called.
    std::optional<std::string> address;
    // Unset both before the completion and after a success, so a test of success has to check the
    // address as well.
    std::optional<ImError> failure;
    std::map<fs::path, fs::perms> zipsWhileUploading;
};

// The byte \xE9 opens a three-byte sequence in UTF-8, but the space after it is no continuation
// byte, so the second case is invalid UTF-8. The test pins the text on either side of that byte
// and leaves open how the byte itself shows.
TEST_F(MessagingLogTest, AFileShowsAsUtf8OrAsAsciiWhenItIsNotUtf8AndExitCloses) {
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // none: no file
        std::string starts;
        std::string ends;
    };
    const std::vector<Case> cases{
        {"UTF-8", "登录成功\nsecond line", "登录成功\nsecond line", ""},
        {"not UTF-8", std::string("caf\xE9 au lait"), "caf", " au lait"},
        {"no such file", std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = Sandbox::current().tmpPath() + "viewed.log";
        // The cases share one path. Without the removal the case with no file would show the bytes
        // of the case before it; removing a file that does not exist is no error.
        fs::remove(path);
        if (c.bytes) {
            writeLogFixture(path, *c.bytes);
        }
        const auto text = presentFile(path);

        EXPECT_TRUE(text->text().starts_with(c.starts)) << text->text();
        EXPECT_TRUE(text->text().ends_with(c.ends)) << text->text();
        // This is the check that matters for the missing file, as the two above hold for any text
        // when the expected start and end are empty.
        EXPECT_EQ(text->text().empty(), !c.bytes);
        EXPECT_FALSE(text->isEditable());
        EXPECT_DOUBLE_EQ(text->convertRect_toView(text->bounds(), nullptr).origin.y, 64) << "below the bar";

        driver.tap("退出");
        // The viewer has to be gone before the next round, which presents another one from the
        // same settings screen.
        EXPECT_EQ(settings->presentedViewController(), nullptr);
    }
}

TEST_F(MessagingLogTest, TheLogManagerViewsItsOwnLogTheClientsLogAndTheConfiguration) {
    KOVALogManager::sharedManager()->start();
    struct Case {
        const char* title;
        // A plain function pointer fits both kinds of entry: the static members by their address,
        // and the member that needs the shared manager through a lambda without captures.
        std::shared_ptr<ui::NavigationController> (*viewer)();
        std::string shown;
    };
    const std::vector<Case> cases{
        {"Demo Log", [] { return KOVALogManager::sharedManager()->demoLogViewController(); },
         "App Started SDK Version 1.0.0\nBundle Setting: "},
        {"SDK Log", &KOVALogManager::sdkLogViewController, "client device started, SDK version 1.0.0"},
        {"Demo Config", &KOVALogManager::demoConfigViewController,
         "SDK Config:\ndelegate: none\nDemo Config:\n\n\n\nenabled_remove_recent_session 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The viewer is made here and not in the table, so its text is gathered as its case runs.
        const auto text = present(c.viewer());

        EXPECT_THAT(driver.snapshot(), testing::ShowsText(c.title));
        // Searches instead of comparing the whole, since a log may hold other lines around the
        // expected ones.
        EXPECT_NE(text->text().find(c.shown), std::string::npos) << text->text();
        driver.tap("退出");
    }
}

TEST_F(MessagingLogTest, ATextShowsFromItsEnd) {
    std::string lines;
    for (int line = 1; line <= 200; ++line) {
        lines += "request " + std::to_string(line) + " sent\n";
    }
    struct Case {
        const char* name;
        std::string content;
        bool scrolled;
    };
    const std::vector<Case> cases{
        {"two hundred lines", lines, true}, {"one line", "one line", false}, {"none", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = presentContent(c.content);

        EXPECT_EQ(text->text(), c.content);
        // The furthest offset is the content height less the visible height: 3000 of content in a
        // view of 600 would end at 2400. For a text shorter than the view the difference is
        // negative, and the expected offset is 0 instead.
        const double end = text->contentSize().height - text->bounds().size.height;
        EXPECT_DOUBLE_EQ(text->contentOffset().y, c.scrolled ? end : 0);
        if (c.scrolled) {
            // Guards the long case: if two hundred lines fitted the view exactly, an offset of 0
            // would pass without any scrolling.
            EXPECT_GT(end, 0);
        }
        driver.tap("退出");
    }
}

TEST_F(MessagingLogTest,
       TheUploadedZipHoldsTheLogsTheDatabasesByFolderAndTheCurrentLogsAndOnlyItsOwnerReadsIt) {
    KOVALogManager::sharedManager()->start();
    const fs::path root = device->filesPath();
    writeLogFixture(root / "alice" / "msg.db", "alice's messages");
    // The fixtures mix kinds and depths: .db and .log files are expected in the zip, even two
    // folders down, while the .jpg and the .txt are not.
    writeLogFixture(root / "alice" / "2026-03-01.log", "yesterday");
    writeLogFixture(root / "alice" / "photo.jpg", "not a log");
    writeLogFixture(root / "bob" / "msg.db", "bob's messages");
    writeLogFixture(root / "bob" / "cache" / "deep.db", "deep");
    writeLogFixture(root / "notes.txt", "not a log either");
    const fs::path demoLog = KOVALogManager::sharedManager()->currentLogFilePath();
    const fs::path clientLog = device->currentLogFilePath();

    // Maps each file's path to its name in the zip. A database takes the name of its nearest
    // folder as a prefix, which keeps alice/msg.db and bob/msg.db apart; bob/cache/deep.db
    // therefore becomes cache_deep.db, without bob. Dated logs keep their own names.
    const std::map<std::string, std::string> expected{
        {clientLog.string(), "im.log"},
        {(root / "alice" / "2026-03-01.log").string(), "2026-03-01.log"},
        {(root / "alice" / "msg.db").string(), "alice_msg.db"},
        {(root / "bob" / "msg.db").string(), "bob_msg.db"},
        {(root / "bob" / "cache" / "deep.db").string(), "cache_deep.db"},
        {demoLog.string(), demoLog.filename().string()},
    };
    EXPECT_EQ(KOVALogUploader::allFiles(), expected);

    startUpload();
    testing::waitForIdle();

    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(address, files.url("/im/files/1"));
    // Stops the test when no zip was seen, because the next line dereferences the first entry.
    ASSERT_EQ(zipsWhileUploading.size(), 1u) << "in the temporary folder while the upload runs";
    const auto& [zip, mode] = *zipsWhileUploading.begin();
    // A UUID in text form has 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(zip.stem().string().size(), 36u) << "named by a UUID";
    EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(zipsInTheTemporaryFolder().empty()) << "removed once the upload has ended";
    const auto uploads = files.requestsTo(kUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_NE(uploads[0].part("file"), nullptr);
    EXPECT_EQ(uploads[0].part("file")->fileName, zip.filename().string());
    // The body of the request is written back to disk, so the extractor reads what the server
    // received, the local zip being removed by now.
    const fs::path uploaded = home() + "/uploaded.zip";
    fileio::writeFileAtomically(uploaded.string(), uploads[0].part("file")->content, 0600);

    ZipExtractor extractor;
    ASSERT_TRUE(extractor.open(uploaded.string()).ok());
    const fs::path unpacked = Sandbox::current().tmpPath() + "unpacked";
    ASSERT_TRUE(extractor.extractAll(unpacked.string(), true).ok());
    // Lines that spdlog still buffers reach the demo log here, before it is read. The comparison
    // below needs both current logs to have the same contents now as when they were zipped.
    spdlog::default_logger()->flush();
    const std::map<std::string, std::string> entries{
        {"im.log", fileio::readFile(clientLog.string()).value_or("")},
        {"2026-03-01.log", "yesterday"},
        {"alice_msg.db", "alice's messages"},
        {"bob_msg.db", "bob's messages"},
        {"cache_deep.db", "deep"},
        {demoLog.filename().string(), fileio::readFile(demoLog.string()).value_or("")},
    };
    // Compares the whole map, so an extra entry such as photo.jpg fails the test as surely as a
    // missing one.
    EXPECT_EQ(filesBelow(unpacked), entries);
    // An unreadable log would count as empty on the expected side, and two empty texts would
    // match; this shows that the demo log had contents.
    EXPECT_NE(entries.at(demoLog.filename().string()).find("App Started"), std::string::npos);
}

TEST_F(MessagingLogTest, AFailedUploadHandsItsErrorToTheCompletion) {
    ImLocalService::shared()->setOnline(false);
    startUpload();
    testing::waitForIdle();

    // Empty and not unset: the completion ran, with an empty address beside its error.
    EXPECT_EQ(address, "");
    EXPECT_EQ(testing::codeOf(failure), kImErrorNotConnected);
    EXPECT_TRUE(files.requestsTo(kUploadPath).empty());
    EXPECT_TRUE(zipsInTheTemporaryFolder().empty()) << "removed all the same";
}

// Lowers the largest file this process may write, as a full disk would stop it; a write past it
// fails instead of raising the signal.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        // Lowers the soft limit alone. The hard limit stays, so the destructor can raise the soft
        // one again without special rights.
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
        // The default action of SIGXFSZ ends the process, which would take the whole test run with
        // it.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit is lifted before the old handler returns, so no write in between can meet the
    // limit with the signal active.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit when it is destroyed, while the first object still counts on
    // it being lowered.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(MessagingLogTest, AZipThatCouldNotBeWrittenWholeIsNotUploaded) {
    // Noise does not compress, so the zip outgrows the limit with it.
    std::string noise(512 * 1024, '\0');
    // A fixed seed gives the same bytes on each run.
    std::mt19937 random(75);
    for (auto& byte : noise) {
        byte = static_cast<char>(random());
    }
    // Written before the limit is lowered, as the 512 KiB file would itself exceed 128 KiB.
    writeLogFixture(fs::path(device->filesPath()) / "alice" / "big.log", noise);

    {
        // The limit ends with this block, before the wait. The test thus relies on the zip being
        // written during the call to upload, not afterwards.
        const FileSizeLimit limit(128 * 1024);
        startUpload();
    }
    testing::waitForIdle();

    EXPECT_EQ(address, "");
    EXPECT_EQ(testing::codeOf(failure), kImErrorBadFile);
    EXPECT_TRUE(files.requestsTo(kUploadPath).empty());
    EXPECT_TRUE(zipsInTheTemporaryFolder().empty());
}

}  // namespace
}  // namespace parlivo
