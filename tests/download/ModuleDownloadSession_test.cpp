// The in-place module download's files: what a refused resume leaves behind, and a package left
// by an earlier run that is asked for twice while it unpacks. The screen's flow is tested with
// the study screen.
#include "download/engine/ModuleDownloadSession.h"

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/PackageFiles.h"
#include "foundation/ConfigGlobal.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/net/HttpClient.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/servers/ApiTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;
using testing::Reply;
using testing::ReplyGate;

constexpr const char* kPackagePath = "/images/7A1-WORD.zip";

class ModuleDownloadSessionTest : public testing::ApiTest {
  protected:
    void SetUp() override {
        ApiTest::SetUp();
        session = std::make_shared<ModuleDownloadSession>("7A1");
        session->setDownloadingModuleUnit("WORD");
    }

    static std::string inBooks(const std::string& name) {
        return ConfigGlobal::cachePathBooks() + "/" + name;
    }
    // A missing folder counts as no partial downloads: with the error code passed in, the iterator
    // starts at its end instead of throwing, so the list comes back empty.
    static std::vector<std::string> partialDownloads() {
        std::vector<std::string> files;
        std::error_code ignored;
        for (const auto& entry :
             fs::directory_iterator(Sandbox::current().tmpPath() + "HttpDownloads", ignored)) {
            files.push_back(entry.path().filename().string());
        }
        return files;
    }
    // For tests that look at the files left on disk and not at the reports; progress, completion
    // and failure are all dropped.
    static ModuleDownloadSession::Transfer ignoring() {
        return {[](const DownloadProgress&) {}, [] {}, [](const HttpError&, const std::string&) {}};
    }

    std::shared_ptr<ModuleDownloadSession> session;
};

TEST_F(ModuleDownloadSessionTest, ClearingTheResumeDataTakesThePartialDownloadWithIt) {
    ReplyGate gate;
    // The server sends 4000 of the 20000 bytes and then holds the rest, so the transfer cannot
    // finish before the test pauses it.
    server.on("GET", kPackagePath, gate.holdBodyAfter(Reply::file(std::string(20000, 'w')), 4000));
    ASSERT_TRUE(session->downloadResource(server.url(kPackagePath), {}, "WORD", ignoring()));
    // Pausing earlier could leave nothing to resume from. The emptiness check must come first,
    // because front() on an empty list is undefined.
    ASSERT_TRUE(eventually([] {
        const auto running = NetworkService::sharedNetworkService()->serviceManager()->runningDownloads();
        return !running.empty() && running.front()->countOfBytesReceived() >= 4000;
    }));
    session->pause();
    ASSERT_TRUE(testing::waitForIdle());
    ASSERT_TRUE(session->readResumeData());
    // Proves that there is a partial file to lose; without it the empty list expected after the
    // clearing would prove nothing.
    ASSERT_EQ(partialDownloads().size(), 1u);

    session->clearResumeData("WORD");
    EXPECT_FALSE(fs::exists(inBooks("7A1_WORD_temp")));
    EXPECT_TRUE(partialDownloads().empty());
}

TEST_F(ModuleDownloadSessionTest, ALeftoverPackageAskedForAgainWhileItUnpacksAnswersOnce) {
    // The queue is serial and its first block waits for the promise, so an extraction queued
    // behind it cannot begin until release is set. That keeps the first request unfinished while
    // the second is made.
    auto held = DispatchQueue::createSerial("held-unpack");
    std::promise<void> release;
    // share() makes the future copyable, which lets the lambda holding it be copied as well.
    held->async([released = release.get_future().share()] { released.wait(); });
    PackageUnpacker::shared()->setExtractionQueue(held);
    fs::create_directories(ConfigGlobal::cachePathBooks());
    fileio::writeFileAtomically(inBooks("7A1_WORD_moduletemp.zip"),
                                testing::zipWith({{"WORD/sound.mp3", "sound"}}), 0644);
    ASSERT_TRUE(session->hasLeftoverPackage());

    // The callbacks write here by reference, so the test has to reach idle before it reads the
    // list or leaves the scope.
    std::vector<UnpackResult> answers;
    for (int asked = 0; asked < 2; ++asked) {
        session->unpackLeftoverPackage([&](UnpackResult result) { answers.push_back(result); });
    }
    release.set_value();
    ASSERT_TRUE(testing::waitForIdle());
    // Each answer writes the module's rows once more.
    EXPECT_EQ(answers, std::vector<UnpackResult>{UnpackResult::Whole});
    EXPECT_FALSE(session->hasLeftoverPackage());
    EXPECT_EQ(fileio::readFile(inBooks("7A1/WORD/sound.mp3")), "sound");
}

}  // namespace
}  // namespace parlivo
