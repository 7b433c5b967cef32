/*
 * Pins down what the shared configuration reports: the logged-in user, the cache folders, whether
 * the grammar and dictionary packages are present, and the names of book categories. The user is
 * shared state: it is set on the one instance, read back through static calls, and also decides
 * the teacher check in ConfigParamsMean. Expected paths are built from the sandbox fixture's
 * home(), and the package checks create the folders step by step.
 */
#include "foundation/ConfigGlobal.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "foundation/ConfigParamsMean.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DirectoryUtil.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

class ConfigGlobalTest : public testing::SandboxTest {};

TEST_F(ConfigGlobalTest, LoginUserStartsEmptyAndIsNoneAfterClearing) {
    auto config = ConfigGlobal::sharedCofigGlobal();
    EXPECT_EQ(ConfigGlobal::sharedCofigGlobal(), config);
    ASSERT_NE(ConfigGlobal::loginUser(), nullptr);
    // Before a login the user is an object with id 0, but after clearLoginInfo it is null, so code
    // that asks whether someone is logged in has to cope with both.
    EXPECT_EQ(ConfigGlobal::loginUser()->userId(), 0);
    EXPECT_FALSE(ConfigParamsMean::loginUserIsTeacher());

    auto teacher = std::make_shared<ModelUser>();
    teacher->setUserId(42);
    teacher->setUserRole(3);
    config->setLoginUser(teacher);
    EXPECT_EQ(ConfigGlobal::loginUser(), teacher);
    EXPECT_EQ(config->loginUser(), teacher);
    EXPECT_TRUE(ConfigParamsMean::loginUserIsTeacher());

    ConfigGlobal::clearLoginInfo();
    EXPECT_EQ(ConfigGlobal::loginUser(), nullptr);
    EXPECT_FALSE(ConfigParamsMean::loginUserIsTeacher());
}

TEST_F(ConfigGlobalTest, CacheFoldersLieInTheCachesFolder) {
    const fs::path caches = home() + "/Library/Caches";
    EXPECT_EQ(fs::path(ConfigGlobal::cachePathBooks()), caches / "books");
    EXPECT_EQ(fs::path(ConfigGlobal::cachePathGrammar()), caches / "grammar");
    EXPECT_EQ(fs::path(ConfigGlobal::cachePathDict()), caches / "dict");
    // The application database (in docPath) and the books share their parent folder.
    EXPECT_EQ(fs::path(ConfigGlobal::cachePathBooks()).parent_path(), fs::path(DirectoryUtil::docPath()));
}

TEST_F(ConfigGlobalTest, PackagesCountAsDownloadedWhenTheirFolderCanBeListed) {
    const std::string grammarFolder = ConfigGlobal::cachePathGrammar() + "/jh";
    EXPECT_FALSE(ConfigGlobal::grammarDownloaded());  // missing

    fs::create_directories(ConfigGlobal::cachePathGrammar());
    // The temporary stream closes at the end of this statement, so the file exists before the
    // check.
    std::ofstream(grammarFolder) << "not a folder";
    EXPECT_FALSE(ConfigGlobal::grammarDownloaded());  // a file

    // The file has to go first, because a folder cannot take a name that a file still holds.
    fs::remove(grammarFolder);
    fs::create_directory(grammarFolder);
    EXPECT_TRUE(ConfigGlobal::grammarDownloaded());  // empty folder

    EXPECT_FALSE(ConfigGlobal::dictDownloaded());
    fs::create_directories(ConfigGlobal::cachePathDict() + "/word");
    EXPECT_TRUE(ConfigGlobal::dictDownloaded());
}

TEST_F(ConfigGlobalTest, BookCategoryNamesAreCaseSensitive) {
    const std::pair<std::string, std::string> cases[] = {
        {"1l", "小学(一起)"}, {"3l", "小学(三起)"}, {"jh", "初中"}, {"1L", ""}, {"JH", ""}, {"", ""},
        {"jh ", ""},
    };
    // Codes are not trimmed either: "jh" has a name, but "jh " with its trailing space gives an
    // empty text.
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(ConfigGlobal::bookCategoryNameWithStr(code), name) << code;
    }
}

}  // namespace
}  // namespace parlivo
