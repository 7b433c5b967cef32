// The profile editor: the rows of the own profile, the editors it opens, the avatar taken or
// picked and uploaded, each failure, and which profile changes rebuild it.

#include "messaging/settings/profile/KOVAUserInfoSettingViewController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "messaging/managers/KOVADataManager.h"
#include "messaging/settings/profile/KOVABirthSettingViewController.h"
#include "messaging/settings/profile/KOVAGenderSettingViewController.h"
#include "messaging/settings/profile/KOVAProfileTextEditors.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "messaging/views/settingcells/KOVASettingPortraitCell.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitImageCache.h"
#include "platform/core/FileIo.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/Toast.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using UserInfoPickerSource = ui::ImagePickerController::SourceType;

class UserInfoSettingTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        // The base has to run first, as the later steps need its home folder and account.
        MessagingScreenTest::SetUp();
        // The kit asks this provider for names and pictures, so the screen reads the same profile
        // data as in the app.
        ChatKit::shared().setProvider(KOVADataManager::sharedInstance());
        // The camera flag and the picture file belong to the picker class, not to an instance, so
        // each test sets them again and does not inherit what the last one left.
        ui::ImagePickerController::setCameraAvailable(true);
        const auto jpeg = testing::tinyJpeg(8, 6, 200, 10, 10);
        photo = home() + "/photo.jpg";
        // A real file with real image bytes, because the chosen picture is decoded, saved and
        // uploaded in the tests below.
        fileio::writeFileAtomically(photo, std::string(jpeg.begin(), jpeg.end()), 0644);
        ui::ImagePickerController::setPictureFile(photo);
        ImLocalService::shared()->setUserProfile("alice", Value{{"nickName", "Alice"}, {"gender", 2}});
        testing::waitForIdle();
    }
    void TearDown() override {
        // One test switches hosted user infos off on the shared kit. Restoring it here also covers
        // a test that stopped early.
        ChatKit::shared().setHostUserInfos(true);
        MessagingScreenTest::TearDown();
    }

    // The editor is the root of its stack, so popping to the root from any field editor comes back
    // to it.
    std::shared_ptr<KOVAUserInfoSettingViewController> open() {
        auto screen = std::make_shared<KOVAUserInfoSettingViewController>();
        navigation = showInNavigation(screen);
        testing::waitForIdle();
        return screen;
    }
    // The detail texts of the six field rows, in order.
    std::vector<std::string> details(const KOVAUserInfoSettingViewController& screen) const {
        std::vector<std::string> texts;
        for (int row = 0; row < 6; ++row) {
            const auto cell = screen.tableView()->cellForRowAtIndexPath({1, row});
            texts.push_back(cell ? cell->detailTextLabel()->text() : "<none>");
        }
        return texts;
    }
    std::shared_ptr<KOVASettingPortraitCell> portrait(const KOVAUserInfoSettingViewController& screen) const {
        return std::dynamic_pointer_cast<KOVASettingPortraitCell>(
            screen.tableView()->cellForRowAtIndexPath({0, 0}));
    }
    // Iterating over a folder that does not exist, or over a plain file, throws. Tests where that
    // can happen check the path before calling this.
    std::vector<std::string> jpegsInMessagingFolder() const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(KOVAFileLocationHelper::getAppDocumentPath())) {
            if (entry.path().extension() == ".jpg") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
    std::vector<std::string> avatarUpdates() const {
        std::vector<std::string> calls;
        for (const auto& call : device->userService()->callLog().calls()) {
            // The 4 is the tag of the avatar, so updates of other fields are left out. A position
            // of 0 from rfind means that the call begins with this text.
            if (call.rfind("ImUserService.updateMyUserInfo(4", 0) == 0) {
                calls.push_back(call);
            }
        }
        return calls;
    }
    // Taps the portrait row and the sheet's button, then the picker's.
    void changeAvatar(const std::string& sheetButton, const std::string& pickerButton = "使用照片") {
        // Taps near the cell's corner, away from what it contains, so the touch is for the row
        // itself.
        driver.tapAt(driver.findByKind<KOVASettingPortraitCell>(), {5, 5});
        driver.pressAlertButton(sheetButton);
        // Passing "取消" as the picker's button turns the same steps into a cancelled choice.
        driver.tap(pickerButton);
        testing::waitForIdle();
    }
    // Looks only at the direct subviews and answers an empty text when there is no toast, so a
    // toast put on another view is not found here.
    std::string toastOn(const std::shared_ptr<ui::View>& view) const {
        for (const auto& subview : view->subviews()) {
            if (const auto toast = std::dynamic_pointer_cast<Toast>(subview)) {
                return toast->text();
            }
        }
        return "";
    }

    std::string photo;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(UserInfoSettingTest, TheRowsShowTheOwnProfileWithUnsetFieldsMarked) {
    ImLocalService::shared()->setUserProfile(
        "alice",
        Value{{"nickName", ""}, {"gender", 3}, {"birth", "1985-07-05"}, {"mobile", "138"}, {"email", "a@b"}});
    testing::waitForIdle();
    const auto screen = open();
    EXPECT_EQ(screen->title(), "个人信息");
    // The order is nickname, gender, birthday, mobile, e-mail, signature. An empty nickname and a
    // signature never set both read "未设置", while gender 3 gives an empty text.
    EXPECT_EQ(details(*screen),
              (std::vector<std::string>{"未设置", "", "1985-07-05", "138", "a@b", "未设置"}));
    EXPECT_EQ(portrait(*screen)->accountLabel()->text(), "帐号：alice");
    EXPECT_EQ(portrait(*screen)->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
}

TEST_F(UserInfoSettingTest, EachRowPushesItsEditor) {
    const auto screen = open();
    struct Case {
        const char* row;
        std::function<bool()> isTop;
    };
    // The checks read the navigation member when they run, which is why open() must come before
    // the loop.
    const Case cases[] = {
        {"昵称", [&] { return topScreen<KOVANickNameSettingViewController>(navigation) != nullptr; }},
        {"性别", [&] { return topScreen<KOVAGenderSettingViewController>(navigation) != nullptr; }},
        {"生日", [&] { return topScreen<KOVABirthSettingViewController>(navigation) != nullptr; }},
        {"手机", [&] { return topScreen<KOVAMobileSettingViewController>(navigation) != nullptr; }},
        {"邮箱", [&] { return topScreen<KOVAEmailSettingViewController>(navigation) != nullptr; }},
        {"签名", [&] { return topScreen<KOVASignSettingViewController>(navigation) != nullptr; }},
    };
    for (const auto& c : cases) {
        driver.tap(c.row);
        EXPECT_TRUE(c.isTop()) << c.row;
        // Each editor is popped again so that the next row can be reached.
        navigation->popToRootViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(UserInfoSettingTest, AnEditedFieldShowsOnceTheClientReportsItAndAnotherUsersChangeIsIgnored) {
    const auto screen = open();
    driver.tap("昵称");
    driver.clearText();
    driver.type("Ally");
    driver.tap("完成");
    testing::waitForIdle();
    EXPECT_EQ(topScreen<KOVAUserInfoSettingViewController>(navigation), screen);
    // The editor itself does not touch this row; the new name arrives through the client's report
    // of the changed profile.
    EXPECT_EQ(details(*screen)[0], "Ally");

    // A stale row that only a rebuild would correct shows whether bob's change rebuilt it.
    const auto nickCell = screen->tableView()->cellForRowAtIndexPath({1, 0});
    // Written straight into the cell, behind the screen's back, so it lasts exactly until the
    // table is rebuilt.
    nickCell->detailTextLabel()->setText("stale");
    ImLocalService::shared()->addFriend("alice", "bob", "");
    ImLocalService::shared()->setUserProfile("bob", Value{{"nickName", "Robert"}});
    testing::waitForIdle();
    EXPECT_EQ(details(*screen)[0], "stale");

    // The counterpart to bob's change: it proves that a rebuild does replace the stale text, so
    // the check before it was able to fail.
    ImLocalService::shared()->setUserProfile("alice", Value{{"nickName", "Al"}});
    testing::waitForIdle();
    EXPECT_EQ(details(*screen)[0], "Al");
}

TEST_F(UserInfoSettingTest, WithoutHostedUserInfosTheKitsNoticeRebuildsForTheOwnAccountOnly) {
    // Set before opening, so the screen starts in the mode where the kit's own notice is what
    // counts.
    ChatKit::shared().setHostUserInfos(false);
    const auto screen = open();
    const auto nickCell = screen->tableView()->cellForRowAtIndexPath({1, 0});
    nickCell->detailTextLabel()->setText("stale");
    ChatKit::shared().notifyUserInfoChanged({"bob"});
    testing::waitForIdle();
    EXPECT_EQ(details(*screen)[0], "stale");
    // The own account need not be alone or first in the list; being contained in it is enough.
    ChatKit::shared().notifyUserInfoChanged({"bob", "alice"});
    testing::waitForIdle();
    // The profile was never changed, so the rebuilt row goes back to the stored name.
    EXPECT_EQ(details(*screen)[0], "Alice");
}

TEST_F(UserInfoSettingTest, TheSheetOffersTheCameraOnlyWhenThereIsOne) {
    struct Case {
        bool camera;
        std::vector<std::string> buttons;
        std::string pressed;
        std::string presented;
    };
    const Case cases[] = {
        {true, {"拍照", "从相册", "取消"}, "拍照", "ImagePicker.present(camera, editing)"},
        {true, {"拍照", "从相册", "取消"}, "从相册", "ImagePicker.present(library, editing)"},
        {false, {"从相册", "取消"}, "从相册", "ImagePicker.present(library, editing)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        // Set before the sheet is built, since the sheet leaves the camera button out and does not
        // merely disable it.
        ui::ImagePickerController::setCameraAvailable(c.camera);
        // The picker's log is shared between passes; clearing it lets the check expect exactly one
        // presentation.
        ui::ImagePickerController::callLog().clear();
        const auto screen = open();
        driver.tapAt(driver.findByKind<KOVASettingPortraitCell>(), {5, 5});
        EXPECT_THAT(driver.snapshot(), testing::ShowsText("设置头像"));
        EXPECT_EQ(alertButtons(), c.buttons);
        driver.pressAlertButton(c.pressed);
        EXPECT_EQ(ui::ImagePickerController::callLog().calls(), (std::vector<std::string>{c.presented}));
        // Takes the picker down before the next pass opens another screen.
        screen->dismissViewControllerAnimated_completion(false);
        driver.settle();
    }
}

TEST_F(UserInfoSettingTest, ACancelledSheetOrPickerChangesNothing) {
    const auto screen = open();
    driver.tapAt(driver.findByKind<KOVASettingPortraitCell>(), {5, 5});
    driver.pressAlertButton("取消");
    // Cancelling the sheet must not bring up a picker at all; the second half cancels one step
    // later, in the picker.
    EXPECT_FALSE(screen->presentedViewController());

    changeAvatar("从相册", "取消");
    EXPECT_FALSE(screen->presentedViewController()) << "the picker went";
    EXPECT_TRUE(avatarUpdates().empty());
    EXPECT_FALSE(driver.existsKind("Toast"));
    // The folder may never have been created when nothing was saved. The existence check comes
    // first because listing a missing folder would throw.
    EXPECT_FALSE(std::filesystem::exists(KOVAFileLocationHelper::getAppDocumentPath()) &&
                 !jpegsInMessagingFolder().empty());
}

TEST_F(UserInfoSettingTest, APickedPhotoIsSavedUploadedAndShownFromTheImageCache) {
    const auto screen = open();
    changeAvatar("从相册");

    const auto uploads = files.requestsTo(kUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_NE(uploads[0].part("file"), nullptr);
    // Kept to compare with the second upload, which must carry a different name.
    const auto name = uploads[0].part("file")->fileName;
    EXPECT_EQ(name.size(), 32u + 4u) << "a new name: 32 hexadecimal characters and \".jpg\"";
    EXPECT_TRUE(jpegsInMessagingFolder().empty()) << "the picture goes once it is uploaded";
    const auto url = device->userService()->userInfo("alice")->userInfo->avatarUrl;
    EXPECT_THAT(url, ::testing::StartsWith(files.url("/im/files/")));
    EXPECT_EQ(avatarUpdates(), (std::vector<std::string>{"ImUserService.updateMyUserInfo(4, " + url + ")"}));
    // The picture is cached under the address the upload gave, the same one stored in the profile,
    // so the row finds it without a request.
    const auto cached = ChatKitImageCache::shared().imageFromCache(url);
    ASSERT_TRUE(cached);
    EXPECT_EQ(portrait(*screen)->avatar()->image(), cached) << "shown at once, not downloaded";
    EXPECT_FALSE(ActivityHud::isVisible());

    changeAvatar("拍照");
    // The request list is not cleared in between, so it now holds both uploads and the new one is
    // at index 1.
    const auto again = files.requestsTo(kUploadPath);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_NE(again[1].part("file")->fileName, name) << "each change writes a file of its own";
    EXPECT_TRUE(jpegsInMessagingFolder().empty());
}

TEST_F(UserInfoSettingTest, EachFailureShowsItsToastAndLeavesTheProfileAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string toast;
    };
    const Case cases[] = {
        {"a failed upload", [] { ImLocalService::shared()->setOnline(false); }, "图片上传失败，请重试"},
        {"a failed profile update", [] { ImLocalService::shared()->failNextCall("updateMyUserInfo", 500); },
         "设置头像失败，请重试"},
        // Last: the messaging folder stays a plain file.
        {"a picture that cannot be saved",
         [] {
             std::filesystem::remove_all(KOVAFileLocationHelper::getAppDocumentPath());
             // The last character of the folder's path, its separator, is cut off, because a plain
             // file now takes the folder's place. Saving a picture beneath it must then fail.
             fileio::writeFileAtomically(KOVAFileLocationHelper::getAppDocumentPath().substr(
                                             0, KOVAFileLocationHelper::getAppDocumentPath().size() - 1),
                                         "not a folder", 0644);
         },
         "图片保存失败，请重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto screen = open();
        // Arranged after opening, so the screen loads its profile normally and the failure hits
        // only the change of avatar.
        c.arrange();
        changeAvatar("从相册");
        EXPECT_EQ(toastOn(screen->view()), c.toast);
        EXPECT_FALSE(ActivityHud::isVisible());
        // The avatar was never set, so any address here would mean that a failed step still
        // reached the profile.
        EXPECT_EQ(device->userService()->userInfo("alice")->userInfo->avatarUrl, "");
        // The first test keeps the listing away from the plain file of the last case, where it
        // would throw.
        EXPECT_TRUE(!std::filesystem::is_directory(KOVAFileLocationHelper::getAppDocumentPath()) ||
                    jpegsInMessagingFolder().empty())
            << "no picture left behind";
        // Undoes the first case; for the other two it changes nothing.
        ImLocalService::shared()->setOnline(true);
        driver.advanceClock(2.1);
    }
}

}  // namespace
}  // namespace parlivo
