#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::kToBob;

using testing::kTestStartTime;
using testing::Reply;

std::vector<std::string> textsOf(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    std::vector<std::string> texts;
    for (const auto& message : messages) {
        texts.push_back(message->text);
    }
    return texts;
}

// Alice and bob exchange a few lines, one a second, some at the same second.
class ImHistoryAndSearchTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
    }

    // Sends each text from alice (or from bob when it starts with "b:"), one second apart
    // unless `sameSecond`.
    void chat(const std::vector<std::string>& texts, bool sameSecond = false) {
        for (const auto& text : texts) {
            const bool fromBob = text.starts_with("b:");
            auto message = std::make_shared<ImMessage>();
            message->text = text;
            auto& sender = fromBob ? *phone : *device;
            sender.chatService()->sendMessage(
                message, fromBob ? ImSession::make("alice", ImSessionType::P2P) : kToBob);
            testing::waitForIdle();
            if (!sameSecond) {
                clock().advance(1);
            }
        }
    }

    std::vector<std::string> search(const ImMessageSearchOption& option) {
        std::vector<std::string> found{"no answer"};
        device->conversationService()->searchMessages(kToBob, option,
                                                      [&](const auto& error, const auto& messages) {
                                                          EXPECT_EQ(error, std::nullopt);
                                                          found = textsOf(messages);
                                                      });
        testing::waitForIdle();
        return found;
    }

    std::vector<std::shared_ptr<ImMessage>> history(const ImHistoryQuery& query) {
        std::vector<std::shared_ptr<ImMessage>> page;
        device->conversationService()->fetchMessageHistory(kToBob, query,
                                                           [&](const auto& error, const auto& got) {
                                                               EXPECT_EQ(error, std::nullopt);
                                                               page = got;
                                                           });
        testing::waitForIdle();
        return page;
    }
};

TEST_F(ImHistoryAndSearchTest, ASearchFindsTheTextOrTheSenderInTheWindowAndOrderAsked) {
    chat({"Hello there", "b:hi Alice", "homework due", "b:which HOMEWORK?", "bye"});
    const double start = kTestStartTime;
    struct Case {
        const char* what;
        ImMessageSearchOption option;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases{
        {"text without case, newest first",
         {0, 0, 10, ImMessageSearchOrderDesc, "homework"},
         {"b:which HOMEWORK?", "homework due"}},
        {"oldest first",
         {0, 0, 10, ImMessageSearchOrderAsc, "homework"},
         {"homework due", "b:which HOMEWORK?"}},
        {"text or sender",
         {0, 0, 10, ImMessageSearchOrderAsc, "bye", {"bob"}},
         {"b:hi Alice", "b:which HOMEWORK?", "bye"}},
        {"spaces are part of the text", {0, 0, 10, ImMessageSearchOrderAsc, " there"}, {"Hello there"}},
        {"nothing asked finds all, up to the limit",
         {0, 0, 2, ImMessageSearchOrderDesc},
         {"bye", "b:which HOMEWORK?"}},
        {"strictly inside the window", {start + 1, start + 3, 10, ImMessageSearchOrderAsc}, {"homework due"}},
        {"a page before a shown row",
         {0, start + 3, 10, ImMessageSearchOrderDesc, "h"},
         {"homework due", "b:hi Alice", "Hello there"}},
        {"no match", {0, 0, 10, ImMessageSearchOrderDesc, "exam"}, {}},
        {"no limit", {0, 0, 0, ImMessageSearchOrderDesc}, {}},
    };
    for (const auto& [what, option, found] : cases) {
        EXPECT_EQ(search(option), found) << what;
    }

    ImLocalService::shared()->setOnline(false);
    EXPECT_EQ(search({0, 0, 1, ImMessageSearchOrderDesc, "bye"}), (std::vector<std::string>{"bye"}))
        << "a local search needs no service";
}

TEST_F(ImHistoryAndSearchTest, CloudPagesOfEqualTimesNeitherRepeatNorSkip) {
    chat({"1", "2"});
    chat({"3", "4", "5", "6"}, true);
    chat({"7"});
    ImHistoryQuery query;
    query.limit = 3;
    std::vector<std::string> seen;
    for (int pages = 0; pages < 5; ++pages) {
        const auto page = history(query);
        if (page.empty()) {
            break;
        }
        for (const auto& text : textsOf(page)) {
            seen.push_back(text);
        }
        query.currentMessage = page.back();
        query.endTime = page.back()->timestamp;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"7", "6", "5", "4", "3", "2", "1"}));

    ImHistoryQuery oldestFirst;
    oldestFirst.order = ImMessageSearchOrderAsc;
    oldestFirst.limit = 2;
    oldestFirst.startTime = kTestStartTime;
    EXPECT_EQ(textsOf(history(oldestFirst)), (std::vector<std::string>{"2", "3"}));
}

TEST_F(ImHistoryAndSearchTest, ASyncedPageIsKeptOnTheDevice) {
    chat({"old news"});
    device->conversationService()->deleteAllMessagesInSession(kToBob);
    testing::waitForIdle();
    ASSERT_TRUE(device->conversationService()->messagesInSession(kToBob, nullptr, 10).empty());

    history({});
    EXPECT_TRUE(device->conversationService()->messagesInSession(kToBob, nullptr, 10).empty()) << "sync off";
    ImHistoryQuery synced;
    synced.sync = true;
    history(synced);
    EXPECT_EQ(textsOf(device->conversationService()->messagesInSession(kToBob, nullptr, 10)),
              (std::vector<std::string>{"old news"}));
}

TEST_F(ImHistoryAndSearchTest, ASessionRemovedFromTheServiceKeepsItsHistoryButNoLaterDeviceListsIt) {
    chat({"before", "b:reply"});
    std::vector<int> codes;
    const auto removeRemotely = [&] {
        device->conversationService()->deleteRemoteSessions(
            {kToBob}, [&](const auto& error) { codes.push_back(testing::codeOf(error)); });
        testing::waitForIdle();
    };
    ImLocalService::shared()->setOnline(false);
    removeRemotely();
    ImLocalService::shared()->setOnline(true);
    removeRemotely();
    EXPECT_EQ(codes, (std::vector<int>{kImErrorNotConnected, 0}));
    EXPECT_EQ(device->conversationService()->allRecentSessions().size(), 1u) << "this device's list stays";
    EXPECT_EQ(textsOf(history({})), (std::vector<std::string>{"b:reply", "before"}));

    const auto laterDevice = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*laterDevice, "alice"));
    EXPECT_TRUE(laterDevice->conversationService()->allRecentSessions().empty());

    chat({"b:after"});  // a new message lists the conversation again
    const auto nextDevice = ImClient::create(kImClientTypeWeb);
    ASSERT_TRUE(signIn(*nextDevice, "alice"));
    EXPECT_EQ(textsOf(nextDevice->conversationService()->messagesInSession(kToBob, nullptr, 10)),
              (std::vector<std::string>{"b:after"}));
}

TEST_F(ImHistoryAndSearchTest, ADownloadReportsProgressAndACancelledOneAnswersNothingAndLeavesNoFile) {
    const std::string body(64 * 1024, 'v');
    files.on("GET", "/video.mp4", Reply::file(body));
    testing::ReplyGate gate;
    files.on("GET", "/slow.mp4", gate.holdBodyAfter(Reply::file(body), 1024));
    auto& resources = *device->resourceService();
    const auto folder = device->filesPath();

    std::optional<ImError> finished{ImError{-1, "unset"}};
    float lastProgress = 0;
    resources.download(
        files.url("/video.mp4"), folder + "/a.mp4", [&](float progress) { lastProgress = progress; },
        [&](const std::optional<ImError>& error) { finished = error; });
    ASSERT_TRUE(MainLoop::main().runUntil([&] { return !finished || finished->code != -1; }, 20));
    EXPECT_EQ(finished, std::nullopt);
    EXPECT_FLOAT_EQ(lastProgress, 1.0F);
    EXPECT_EQ(std::filesystem::file_size(folder + "/a.mp4"), body.size());

    bool answered = false;
    float slowProgress = 0;
    resources.download(
        files.url("/slow.mp4"), folder + "/b.mp4", [&](float progress) { slowProgress = progress; },
        [&](const std::optional<ImError>&) { answered = true; });
    ASSERT_TRUE(MainLoop::main().runUntil([&] { return slowProgress > 0; }, 20));
    resources.cancelTask(folder + "/b.mp4");
    resources.cancelTask(folder + "/none.mp4");
    gate.open();
    bool again = false;
    resources.download(files.url("/video.mp4"), folder + "/c.mp4", nullptr,
                       [&](const std::optional<ImError>&) { again = true; });
    ASSERT_TRUE(MainLoop::main().runUntil([&] { return again; }, 20));
    testing::waitForIdle();
    EXPECT_FALSE(answered);
    EXPECT_FALSE(std::filesystem::exists(folder + "/b.mp4"));
}

TEST_F(ImHistoryAndSearchTest, FilesMoveThroughRedirectsOnTheirOwnHostOnly) {
    const std::string elsewhere = "http://localhost:" + std::to_string(files.port());
    files.on("GET", "/video.mp4", Reply::file("video bytes"));
    files.on("GET", "/moved.mp4", Reply::redirect("/video.mp4"));
    files.on("GET", "/away.mp4", Reply::redirect(elsewhere + "/video.mp4"));
    auto& resources = *device->resourceService();
    const auto folder = device->filesPath();
    const auto fetch = [&](const std::string& path, const std::string& file) {
        std::optional<ImError> finished{ImError{-1, "unset"}};
        resources.download(files.url(path), folder + file, nullptr,
                           [&](const std::optional<ImError>& error) { finished = error; });
        testing::waitForIdle();
        return finished;
    };
    EXPECT_EQ(fetch("/moved.mp4", "/moved.mp4"), std::nullopt);
    EXPECT_NE(fetch("/away.mp4", "/away.mp4"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder + "/away.mp4"));
    EXPECT_EQ(files.requestsTo("/video.mp4").size(), 1u);

    // An upload sent on with 307 would carry the file to the other host.
    Settings::shared().set(kImUploadUrlSetting, files.url("/upload-moved"));
    files.on("POST", "/upload-moved", Reply::redirect(elsewhere + kUploadPath, 307));
    const auto photo = folder + "/photo.jpg";
    std::filesystem::create_directories(folder);
    std::ofstream(photo) << "photo bytes";
    std::optional<ImError> uploaded;
    resources.upload(photo,
                     [&](const std::string&, const std::optional<ImError>& error) { uploaded = error; });
    testing::waitForIdle();
    EXPECT_NE(uploaded, std::nullopt);
    EXPECT_TRUE(files.requestsTo(kUploadPath).empty());
}

}  // namespace
}  // namespace parlivo
