/*
 * Exports movies through the session utility and checks the session that its handler receives,
 * together with the file left at the output. The handler runs on the export's own thread and
 * writes into a shared record, which the helper returns after waiting for idle. One test follows a
 * completed copy, the other a table of ends that do not complete, brought about by a forced end
 * state or by the files themselves.
 */
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "messaging/chat/KOVASessionUtil.h"
#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "platform/media/AssetExportSession.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo {
namespace {

using ExportStatus = AssetExportSession::Status;

// What the export's handler saw, written on the export's thread.
struct ExportSeen {
    // Guards the fields below; the tests take it as well before they read them.
    std::mutex mutex;
    int calls = 0;
    // Starts as true so that a handler that never ran cannot pass the check for a background
    // thread.
    bool onMainThread = true;
    std::shared_ptr<AssetExportSession> session;
};

class KOVASessionUtilExportTest : public testing::SandboxTest {
  protected:
    void TearDown() override {
        // The forced end state is static and would otherwise carry over into the next test.
        AssetExportSession::setEndStateForTesting(std::nullopt);
        SandboxTest::TearDown();
    }

    std::string pathOf(const std::string& name) const { return home() + "/" + name; }

    // Exports and waits (through the busy registry) until the handler has returned.
    std::shared_ptr<ExportSeen> exportMovie(const std::string& input, const std::string& output) {
        // Captured by value below, so the record stays alive for a handler that runs late, even
        // after a failed wait and a finished test.
        auto seen = std::make_shared<ExportSeen>();
        KOVASessionUtil::sessionWithInputURL_outputURL_blockHandler(
            input, output, [seen](const std::shared_ptr<AssetExportSession>& session) {
                std::lock_guard lock(seen->mutex);
                ++seen->calls;
                seen->onMainThread = MainLoop::main().isMainThread();
                seen->session = session;
            });
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(testing::waitForIdle());
        return seen;
    }
};

TEST_F(KOVASessionUtilExportTest, ExportsAtMediumQualityAsNetworkReadyMpeg4AndCopiesTheMovieOnItsOwnThread) {
    fileio::writeFileAtomically(pathOf("picked.mov"), "movie bytes", 0600);
    const auto seen = exportMovie(pathOf("picked.mov"), pathOf("out.mp4"));

    std::lock_guard lock(seen->mutex);
    ASSERT_EQ(seen->calls, 1);
    EXPECT_FALSE(seen->onMainThread);
    ASSERT_NE(seen->session, nullptr);
    EXPECT_EQ(seen->session->status(), ExportStatus::Completed);
    EXPECT_EQ(seen->session->presetName(), kAssetExportPresetMediumQuality);
    EXPECT_EQ(seen->session->outputFileType(), kAssetExportFileTypeMPEG4);
    EXPECT_TRUE(seen->session->shouldOptimizeForNetworkUse());
    EXPECT_EQ(seen->session->outputURL(), pathOf("out.mp4"));
    EXPECT_EQ(fileio::readFile(pathOf("out.mp4")), "movie bytes");
}

// Every end other than a copied movie reaches the handler too, and leaves the output as it was.
TEST_F(KOVASessionUtilExportTest, AnExportThatDoesNotCompleteStillCallsTheHandlerAndWritesNothing) {
    struct Case {
        const char* name;
        // Nullopt leaves the end to the export itself, which then depends on the files.
        std::optional<ExportStatus> endState;
        bool inputExists;
        std::optional<std::string> outputBefore;
        ExportStatus expected;
    };
    // A forced completion does not override the files: with no movie at the input the fourth row
    // still fails. In the last row the existing output makes the export fail instead of being
    // replaced.
    const Case cases[] = {
        {"set to fail", ExportStatus::Failed, true, std::nullopt, ExportStatus::Failed},
        {"set to be cancelled", ExportStatus::Cancelled, true, std::nullopt, ExportStatus::Cancelled},
        {"no movie at the input", std::nullopt, false, std::nullopt, ExportStatus::Failed},
        {"set to complete without a movie", ExportStatus::Completed, false, std::nullopt,
         ExportStatus::Failed},
        {"a file at the output already", std::nullopt, true, "earlier video", ExportStatus::Failed},
    };
    int number = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The number is raised here and reused in the next statement, so the first row gets
        // in-1.mov and out-1.mp4, and no row meets the files of another.
        const auto input = pathOf("in-" + std::to_string(++number) + ".mov");
        const auto output = pathOf("out-" + std::to_string(number) + ".mp4");
        if (each.inputExists) {
            fileio::writeFileAtomically(input, "movie bytes", 0600);
        }
        if (each.outputBefore) {
            fileio::writeFileAtomically(output, *each.outputBefore, 0600);
        }
        // Set on every row, nullopt included, to clear what the row before it forced.
        AssetExportSession::setEndStateForTesting(each.endState);

        const auto seen = exportMovie(input, output);

        std::lock_guard lock(seen->mutex);
        ASSERT_EQ(seen->calls, 1);
        EXPECT_FALSE(seen->onMainThread);
        ASSERT_NE(seen->session, nullptr);
        EXPECT_EQ(seen->session->status(), each.expected);
        // An error text goes with Failed and with nothing else here: the cancelled export must
        // leave it empty.
        EXPECT_EQ(seen->session->error().empty(), each.expected != ExportStatus::Failed);
        // Both sides are optional: without an earlier file the read must give nullopt, so even an
        // empty output file would fail.
        EXPECT_EQ(fileio::readFile(output), each.outputBefore);
    }
}

}  // namespace
}  // namespace parlivo
