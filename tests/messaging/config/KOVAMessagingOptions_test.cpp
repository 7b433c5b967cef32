/*
 * Checks the messaging options, the notification filter, the client names, the application key and
 * the file locations built from it. The tests write a stored default or a setting and read it back
 * through the shared instances or a fresh configuration. Some values are kept by a shared instance
 * for the run while others are read at each call, so a test that changes a kept value resets the
 * instance first.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/config/KOVABundleSetting.h"
#include "messaging/config/KOVADemoConfig.h"
#include "messaging/config/KOVASDKConfig.h"
#include "messaging/util/KOVAClientUtil.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "platform/core/Sandbox.h"
#include "platform/core/Settings.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/UserDefaults.h"
#include "platform/im/ImClient.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using KOVAMessagingOptionsTest = testing::SandboxTest;

// Upper-case digits are refused, and the length must match exactly.
bool isLowerHex(const std::string& text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char character) {
               return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f');
           });
}
using Texts = std::vector<std::string>;

TEST_F(KOVAMessagingOptionsTest, IgnoredTeamTypesAreReadOncePerRun) {
    struct Case {
        const char* name;
        Value stored;
        Texts types;
    };
    // The text is trimmed as a whole and then split at the commas, so " 1,2 " gives "1" and "2"
    // but "1, 2" keeps the blank in " 2". Anything that is not text gives an empty list, as blank
    // text does.
    const Case cases[] = {
        {"blanks around", " 1,2 ", {"1", "2"}},
        {"inner parts untrimmed", "1, 2", {"1", " 2"}},
        {"empty text", "", {}},
        {"only blanks", " \n", {}},
        {"a number", 1, {}},
        {"absent", nullptr, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Without the reset every row would see the list read for the first one.
        SingleInstance<KOVABundleSetting>::reset();
        UserDefaults::standardUserDefaults().setObject("ignore_team_types", each.stored);
        EXPECT_EQ(KOVABundleSetting::sharedConfig()->ignoreTeamNotificationTypes(), each.types);
    }

    // Stored without a reset, so the instance still answers with the empty list from the last row.
    UserDefaults::standardUserDefaults().setObject("ignore_team_types", "5");
    EXPECT_EQ(KOVABundleSetting::sharedConfig()->ignoreTeamNotificationTypes(), Texts{})
        << "kept for the run";
}

TEST_F(KOVAMessagingOptionsTest, OnlyListedTeamNotificationsAreDropped) {
    // The blank before the 2 survives the split, yet type 2 is dropped below, so the filter cannot
    // be comparing the raw parts with "2". The option is stored before the first read, which fixes
    // the list.
    UserDefaults::standardUserDefaults().setObject("ignore_team_types", "1, 2");
    KOVASDKConfig config;
    const auto team = [](int type) {
        auto content = std::make_shared<ImTeamNotificationContent>();
        content->operationType = type;
        return ImNotificationObject{content};
    };
    EXPECT_TRUE(config.shouldIgnoreNotification(team(1)));
    EXPECT_TRUE(config.shouldIgnoreNotification(team(2)));
    EXPECT_FALSE(config.shouldIgnoreNotification(team(3)));
    // A content that is not a team notification has no operation type to look up, so it passes
    // whatever the list says.
    EXPECT_FALSE(
        config.shouldIgnoreNotification(ImNotificationObject{std::make_shared<ImNotificationContent>()}));
}

TEST_F(KOVAMessagingOptionsTest, VideoQualityOutsideItsRangeReadsAsZero) {
    const std::pair<int, int> cases[] = {{3, 3}, {1, 1}, {7, 0}, {-1, 0}};
    for (const auto& [stored, read] : cases) {
        // No reset between the rows: this option is read afresh at each call, unlike the ignored
        // team types.
        UserDefaults::standardUserDefaults().setInteger("videochat_preferred_video_quality", stored);
        EXPECT_EQ(KOVABundleSetting::sharedConfig()->preferredVideoQuality(), read) << stored;
    }
}

TEST_F(KOVAMessagingOptionsTest, TheOptionDumpListsEveryOptionButRotation) {
    UserDefaults::standardUserDefaults().setBool("using_amr", true);
    UserDefaults::standardUserDefaults().setObject("ignore_team_types", "1,2");
    // Compared as one string, so the order, the labels and the blank lines around the dump all
    // count, and a new option in the dump has to be added here. Options not set above show their
    // defaults.
    EXPECT_EQ(
        KOVABundleSetting::sharedConfig()->description(),
        "\n\n\n"
        "enabled_remove_recent_session 1\nlocal_search_time_order_desc 0\nauto_remove_remote_session 0\n"
        "auto_remove_snap_message 1\nadd_friend_need_verify 1\nshow app 0\ndisable_proxmity_monitor 0\n"
        "using amr 1\nserver_record_audio 0\nserver_record_video 0\nvideochat_preferred_video_quality 0\n"
        "ignore_team_types (\n    1,\n    2\n)\n"
        "\n\n\n");
}

TEST_F(KOVAMessagingOptionsTest, ClientNamesByType) {
    // Types are matched as whole values, not as bit flags: 3 is 1 and 2 together and has no name,
    // although both of them do.
    const std::pair<int, const char*> cases[] = {{1, "移动"}, {2, "移动"}, {4, "电脑"}, {16, "网页"},
                                                 {8, ""},     {0, ""},     {3, ""}};
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(KOVAClientUtil::clientName(type), name) << type;
    }
}

TEST_F(KOVAMessagingOptionsTest, TheApplicationKeyIsASettingWithABuiltInValue) {
    const auto builtIn = KOVADemoConfig::sharedConfig()->appKey();
    // Only the form of the built-in key is checked, so it can be replaced by another of 32
    // lower-case hex digits.
    EXPECT_TRUE(isLowerHex(builtIn, 32));
    EXPECT_EQ(KOVADemoConfig::sharedConfig()->cerName(), "ENTERPRISE");
    EXPECT_TRUE(KOVADemoConfig::sharedConfig()->apiURL().starts_with("https://"));
    EXPECT_TRUE(KOVADemoConfig::sharedConfig()->apiURL().ends_with("/api"));

    Settings::shared().set(kMessagingAppKeySetting, "00000000000000000000000000000001");
    // The shared configuration is dropped after the setting is stored, so the next call builds one
    // that finds it.
    SingleInstance<KOVADemoConfig>::reset();
    EXPECT_EQ(KOVADemoConfig::sharedConfig()->appKey(), "00000000000000000000000000000001");
}

TEST_F(KOVAMessagingOptionsTest, MessagingFoldersLieUnderTheApplicationKeyAndTheAccount) {
    const auto appFolder = KOVAFileLocationHelper::getAppDocumentPath();
    EXPECT_EQ(appFolder,
              Sandbox::current().documentsPath() + "/" + KOVADemoConfig::sharedConfig()->appKey() + "/");

    // The user's folder is named after the signed-in account, so the sign-in has to come before it
    // is asked for; the application's folder above needs none.
    ImClient::instance()->loginService()->autoLogin("alice", "alice-token");
    EXPECT_EQ(KOVAFileLocationHelper::userDirectory(), appFolder + "alice/");
    const auto image = KOVAFileLocationHelper::filepathForImage("a.jpg");
    EXPECT_EQ(image, appFolder + "alice/image/a.jpg");
    // The test never makes this folder itself; asking for an image path is what creates it.
    EXPECT_TRUE(std::filesystem::is_directory(appFolder + "alice/image"));
}

TEST_F(KOVAMessagingOptionsTest, GeneratedFileNamesAreUniqueLowerCaseHex) {
    const auto video = KOVAFileLocationHelper::genFilenameWithExt("mp4");
    // substr on a shorter name returns what there is, and the length check in isLowerHex then
    // fails it.
    EXPECT_TRUE(video.ends_with(".mp4") && isLowerHex(video.substr(0, 32), 32)) << video;
    const auto bare = KOVAFileLocationHelper::genFilenameWithExt("");
    EXPECT_TRUE(isLowerHex(bare, 32)) << bare;
    // The clock is not moved between the two calls, so the names cannot come from the time alone.
    EXPECT_NE(KOVAFileLocationHelper::genFilenameWithExt(""), bare);
}

}  // namespace
}  // namespace parlivo
