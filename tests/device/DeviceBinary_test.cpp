// Runs the built parlivo executable the way a person runs it, with a script.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "api/SignRequestParameters.h"
#include "app/WelcomeController.h"
#include "fixtures/FixtureServer.h"
#include "fixtures/SampleBook.h"
#include "fixtures/SampleServer.h"
#include "foundation/ServerSettings.h"
#include "foundation/store/DBInit.h"
#include "platform/core/FileIo.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/UserDefaults.h"
#include "tests/device/ParlivoProcess.h"
#include "tests/support/FolderChain.h"
#include "tests/support/HomeFiles.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/packages/DownloadTest.h"
#include "tests/support/speech/WavReadings.h"

namespace parlivo::testing {
namespace {

class DeviceBinaryTest : public SandboxTest {
  protected:
    // A home of its own for the executable, with its servers on the fixture server.
    void SetUp() override {
        SandboxTest::SetUp();
        char scratch[] = "/tmp/parlivo-device-XXXXXX";
        ASSERT_NE(mkdtemp(scratch), nullptr);
        scratch_ = scratch;
        deviceHome_ = home() + "/device";
        std::filesystem::create_directories(deviceHome_);
        const nlohmann::json settings{{kApiServerSetting, server_.url("/api/v3/")},
                                      {kContentServerSetting, server_.url("/")}};
        std::ofstream(deviceHome_ + "/settings.json") << settings.dump();
    }
    void TearDown() override {
        server_.stop();
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
        SandboxTest::TearDown();
    }

    // The executable shares the test's own home, which this process prepares for it, and holds
    // nothing else: a home that holds other files is refused.
    void shareTheTestHome() {
        std::filesystem::remove_all(deviceHome_);
        deviceHome_ = home();
    }

    // `launcher`, shell words before the executable, sets up the process it starts.
    DeviceRun runScript(const std::string& script, const std::string& extraOptions = "",
                        const std::string& launcher = "") {
        const std::string scriptPath = scratch_ + "/script.txt";
        const std::string errorsPath = scratch_ + "/errors.txt";
        std::ofstream(scriptPath) << script;
        const std::string command = launcher + binary_ + " --home '" + deviceHome_ + "' --script '" +
                                    scriptPath + "' " + extraOptions + " 2>'" + errorsPath + "'";
        return runShell(command, errorsPath);
    }

    // The start was refused with `line` alone on standard error, before any screen.
    static void expectRefusedWith(const DeviceRun& run, const std::string& line) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "parlivo: " + line + "\n");
    }

    // The log files of the executable's home (Library/Logs), one after the other.
    std::string logs() const {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(deviceHome_ + "/Library/Logs")) {
            text += fileio::readFile(entry.path().string()).value_or("");
        }
        return text;
    }

    std::string deviceHome_;
    std::string scratch_;  // the test's files for the executable, outside every home
    std::string binary_ = parlivoBinary();
    FixtureServer server_;
};

TEST_F(DeviceBinaryTest, RunsAScriptAndPrintsEveryScreen) {
    const DeviceRun run = runScript("# first launch\n\nswipe left\nquit\nswipe left\n", "--device tablet");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.rfind("Window (0,0,768,1024)\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("image=1536_2048_01.png"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("> swipe left\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("image=1536_2048_02.png"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("> swipe left", run.output.find("> quit")), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(deviceHome_ + "/Library/Preferences")) << "the sandbox is set up";

    // The information lines of the launch went to the log files; the console has warnings at most.
    EXPECT_EQ(run.errors.find("[info]"), std::string::npos) << run.errors;
    EXPECT_NE(logs().find("[info] App Started SDK Version"), std::string::npos);
}

TEST_F(DeviceBinaryTest, AFailingCommandOrABadOptionEndsWithAnErrorStatus) {
    const DeviceRun failed = runScript("screen\ntap 没有这个字\nscreen\n");
    EXPECT_EQ(failed.status, 1) << failed.errors;
    EXPECT_NE(failed.errors.find("parlivo: no visible view shows the text \"没有这个字\""), std::string::npos)
        << failed.errors;
    EXPECT_NE(failed.output.find("> tap 没有这个字\n"), std::string::npos) << failed.output;
    EXPECT_EQ(failed.output.find("> screen", failed.output.find("> tap")), std::string::npos)
        << failed.output;

    const std::pair<std::string, std::string> badOptions[] = {
        {"--network lte", "parlivo: unknown value for --network: lte\n"},
        {"--colour", "parlivo: unknown option --colour\n"},
        {"--home ''", "parlivo: --home needs a value, not an empty one\n"},
        {"--server 127.0.0.1:8080",
         "parlivo: --server needs an http or https address with a host, not 127.0.0.1:8080\n"},
    };
    for (const auto& [options, message] : badOptions) {
        const DeviceRun badOption = runScript("screen\n", options);
        EXPECT_EQ(badOption.status, 2) << options;
        EXPECT_EQ(badOption.output, "") << options;
        EXPECT_EQ(badOption.errors.rfind(message, 0), 0u) << badOption.errors;
    }
}

TEST_F(DeviceBinaryTest, HelpShowsTheOptionsAndTheCommands) {
    const DeviceRun run = runScript("", "--help");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.rfind("usage: parlivo [--home DIR]", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\n  tap #ID "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n  wait SECONDS "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n  hold TEXT SECONDS "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n  delete [N] "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n  clear "), std::string::npos) << run.output;
}

TEST_F(DeviceBinaryTest, AHomeThatCannotBeMadeIsNamedWithTheOptionToChooseAnother) {
    const std::string blocker = home() + "/a-file";
    std::ofstream(blocker) << "not a folder";
    const DeviceRun run = runScript("screen\n", "--home '" + blocker + "/home'");
    expectRefusedWith(
        run, "cannot use " + blocker +
                 "/home as the home folder (Not a directory); name a writable folder with --home DIR");
}

// Another user of the machine could change what the application reads from a home they can
// write; a lock file that is a link would have the application open and lock another file.
TEST_F(DeviceBinaryTest, AHomeOthersCanWriteIsRefusedInOneLineAndALinkedLockFileIsNotFollowed) {
    const std::string shared = home() + "/shared";
    std::filesystem::create_directories(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all);
    const DeviceRun refused = runScript("screen\n", "--home '" + shared + "'");
    expectRefusedWith(refused,
                      "the home folder " + shared +
                          " can be written by other users (mode 0777); make it yours alone (chmod 700) "
                          "or use another home");
    EXPECT_TRUE(std::filesystem::is_empty(shared));

    const std::string elsewhere = home() + "/elsewhere.txt";
    std::ofstream(elsewhere) << "not the lock";
    std::filesystem::create_symlink(elsewhere, deviceHome_ + "/parlivo.lock");
    const DeviceRun linked = runScript("screen\n");
    expectRefusedWith(linked, "the home folder " + deviceHome_ +
                                  " holds parlivo.lock as a symbolic link (to " + elsewhere +
                                  "), where parlivo makes its own; remove the link (moving what it leads to "
                                  "in its place, if it is yours to keep), or use another home");
    EXPECT_EQ(fileio::readFile(elsewhere), "not the lock");
}

// An unpacked package may nest folders deeper than a process may hold descriptors; the home is
// walked on its first start all the same. An entry of the home that cannot be read is named, not
// the home.
TEST_F(DeviceBinaryTest, AHomeOfFoldersNestedDeeperThanTheDescriptorsStartsAndAnUnreadableOneIsNamed) {
    const std::string documents = deviceHome_ + "/Documents";
    std::filesystem::create_directories(deviceHome_ + "/Library/Caches");  // a start made it
    makeFolderChain(documents, 1500);
    const DeviceRun deep = runScript("quit\n", "--offline", "ulimit -n 256 && ");
    EXPECT_EQ(deep.status, 0) << deep.errors;
    removeFolderChain(documents, 1500);

    // Root reads every folder unless the process is started without the capabilities to.
    const std::string locked = documents + "/locked";
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    std::filesystem::remove(deviceHome_ + "/Library/.home-walked");
    const DeviceRun unreadable = runScript("quit\n", "--offline", ordinaryUserLauncher());
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(unreadable.errors, "parlivo: cannot use " + deviceHome_ + " as the home folder (" + locked +
                                     ": Permission denied); let yourself read it (chmod u+rwx " + locked +
                                     ") or name another folder with --home DIR\n");
}

// Another user who could write in the home while it was open to them may have left a folder of
// theirs deep in it, or a database that is also a file of theirs elsewhere: the messaging tokens
// and the sent texts would be theirs to read. Each is refused in one line, even once the folders
// are made the owner's alone as the refusal of an open home advised.
TEST_F(DeviceBinaryTest, AHomeSeededByAnotherUserIsRefusedInOneLine) {
    const std::string imService = deviceHome_ + "/Library/ImService";
    std::filesystem::create_directories(imService);
    std::filesystem::create_directories(deviceHome_ + "/Library/Caches");  // a start made it
    const std::string planted = home() + "/planted.sqlite";
    std::ofstream(planted) << "";
    std::filesystem::create_hard_link(planted, imService + "/service.sqlite");
    const DeviceRun linked = runScript("screen\n", "--offline");
    expectRefusedWith(linked,
                      "the database file " + imService +
                          "/service.sqlite has 2 hard links, so it can be reached from outside the home; "
                          "keep a copy of it in its place (cp then mv) or use another home");
    EXPECT_EQ(fileio::readFile(planted), "") << "nothing written through the link";

    // Only root can give a folder to another user.
    if (geteuid() == 0) {
        std::filesystem::remove(imService + "/service.sqlite");
        ASSERT_EQ(chown(imService.c_str(), 4242, 4242), 0);
        const DeviceRun foreign = runScript("screen\n", "--offline");
        EXPECT_EQ(foreign.status, 1);
        EXPECT_EQ(foreign.errors,
                  "parlivo: the folder " + imService +
                      " belongs to another user (uid 4242); the home must be yours alone: remove it "
                      "or move it aside (as root if need be), or use another home\n");
    }
}

// Started under the usual mask of 022, a session that signs in and sends a voice message makes
// its databases, keychain, logs, recording and message files its user's alone, and its logs name
// the account only masked.
TEST_F(DeviceBinaryTest, ASessionKeepsEverythingInItsHomeToItsUserAndMasksTheAccountInItsLogs) {
    deviceHome_ = home() + "/fresh";
    const mode_t previousMask = ::umask(022);
    const DeviceRun run = runScript(
        "swipe left\nswipe left\ntap #endWelcomeBtn\ntab 3\ntap 立即登录\ntap 请输入账号\ntype 13800000000\n"
        "tap 密码\ntype 123456\ntap 登  录\nwait 2\ntab 2\ntap 韩梅梅\ntap 语音\nhold 按住说话 2\n",
        "--mic '" + micReadingRepositoryPath() + "'");
    ::umask(previousMask);
    ASSERT_EQ(run.status, 0) << run.errors << run.output;

    std::vector<std::string> notOwnerOnly;
    std::string logs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(deviceHome_)) {
        struct stat status {};
        ASSERT_EQ(lstat(entry.path().c_str(), &status), 0);
        const mode_t expected = S_ISDIR(status.st_mode) ? 0700 : 0600;
        if (!S_ISLNK(status.st_mode) && (status.st_mode & 07777) != expected) {
            notOwnerOnly.push_back(entry.path().string());
        }
        if (entry.path().extension() == ".log") {
            logs += fileio::readFile(entry.path().string()).value_or("");
        }
    }
    EXPECT_TRUE(notOwnerOnly.empty()) << ::testing::PrintToString(notOwnerOnly);
    struct stat homeStatus {};
    ASSERT_EQ(lstat(deviceHome_.c_str(), &homeStatus), 0);
    EXPECT_EQ(homeStatus.st_mode & 07777, 0700u);
    EXPECT_NE(logs.find("[info]"), std::string::npos);
    EXPECT_EQ(logs.find("13800000000"), std::string::npos) << logs;
}

TEST_F(DeviceBinaryTest, ASettingsFileAskedForByNameMustExist) {
    const std::string missing = home() + "/missing.json";
    const DeviceRun run = runScript("screen\n", "--settings '" + missing + "'");
    expectRefusedWith(run, "settings file " + missing + " does not exist");
}

// A number where the file meant to name a server: taken as no server, it would start the local one.
// An address that is not one (of any of the servers and links) would fail only at its first use.
TEST_F(DeviceBinaryTest, ASettingOfTheWrongKindOrAnAddressThatIsNotOneStopsTheLaunchNamingTheKey) {
    const std::string notAnAddress = " must be an http or https address with a host, not ";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"apiServerBaseUrl": 42})", "apiServerBaseUrl must be a text in double quotes, not 42"},
        {R"({"apiServerBaseUrl": "not a url at all"})",
         "apiServerBaseUrl" + notAnAddress + R"("not a url at all")"},
        {R"({"contentServerBaseUrl": ""})", "contentServerBaseUrl" + notAnAddress + R"("")"},
        {R"({"packageHostBaseUrl": "ftp://127.0.0.1/"})",
         "packageHostBaseUrl" + notAnAddress + R"("ftp://127.0.0.1/")"},
        {R"({"messagingApiUrl": "https://\u0000host"})",
         "messagingApiUrl" + notAnAddress + R"("https://\u0000host")"},
        {R"({"im_upload_url": "http://"})", "im_upload_url" + notAnAddress + R"("http://")"},
        {R"({"shareLinkUrl": "www.example.com"})", "shareLinkUrl" + notAnAddress + R"("www.example.com")"},
        {R"({"publicContentBaseUrl": "http:/x"})", "publicContentBaseUrl" + notAnAddress + R"("http:/x")"},
        {R"({"weiboRedirectUri": "https://\u001b[2J"})",
         "weiboRedirectUri" + notAnAddress + R"("https://\u001b[2J")"},
    };
    for (const auto& [file, message] : cases) {
        std::ofstream(deviceHome_ + "/settings.json") << file;
        const DeviceRun run = runScript("screen\n");
        EXPECT_EQ(run.status, 1) << file;
        EXPECT_EQ(run.output, "") << file;
        EXPECT_EQ(run.errors, "parlivo: settings file " + deviceHome_ + "/settings.json: " + message + "\n");
    }
}

// A default launch is no misconfiguration and warns of nothing, nor does one offline, whose first
// page asks no server. A key the application does not read is a name written wrong, which would
// leave its setting at the built-in value unseen: the launch goes on, and one warning names the
// key.
TEST_F(DeviceBinaryTest, OnlyASettingNamedWrongIsWarnedOf) {
    for (const std::string options : {"", "--offline"}) {
        SCOPED_TRACE(options);
        deviceHome_ = home() + "/fresh" + options;
        const DeviceRun quiet = runScript("swipe left\nswipe left\ntap #endWelcomeBtn\n", options);
        EXPECT_EQ(quiet.status, 0) << quiet.errors;
        EXPECT_EQ(quiet.errors.find("[warning]"), std::string::npos) << quiet.errors;
    }

    const nlohmann::json misnamed{{kApiServerSetting, server_.url("/api/v3/")},
                                  {kContentServerSetting, server_.url("/")},
                                  {kApiAccessValueSetting, "0123456789abcdef0123456789abcdef"},
                                  {kContentSignKeySetting, "fedcba9876543210fedcba9876543210"},
                                  {"qqAppKey", "k"},
                                  {"apiserverBaseUrl", "http://127.0.0.1:9/"}};
    std::ofstream(deviceHome_ + "/settings.json") << misnamed.dump();
    const DeviceRun warned = runScript("quit\n");
    EXPECT_EQ(warned.status, 0) << warned.errors;
    EXPECT_NE(warned.errors.find("names an unknown setting \"apiserverBaseUrl\", which is ignored"),
              std::string::npos)
        << warned.errors;
    EXPECT_EQ(warned.errors.find("[warning]"), warned.errors.rfind("[warning]")) << warned.errors;
}

TEST_F(DeviceBinaryTest, TheMicrophoneHearsAReadingItCanReadAndRefusesAnyOtherFile) {
    const DeviceRun heard = runScript("quit\n", "--mic '" + micReadingRepositoryPath() + "'");
    EXPECT_EQ(heard.status, 0) << heard.errors;
    EXPECT_EQ(heard.errors.find("parlivo: "), std::string::npos) << heard.errors;

    const std::string notAudio = home() + "/notes.wav";
    std::ofstream(notAudio) << "not a reading";
    const DeviceRun refused = runScript("screen\n", "--mic '" + notAudio + "'");
    expectRefusedWith(refused, "the microphone cannot hear " + notAudio + ": it is not a WAV file");
}

// A second parlivo on the same home would write the same databases under the first: it is refused,
// naming the home and the process, until the first has ended, however it ended.
TEST_F(DeviceBinaryTest, ASecondProcessOnAHomeInUseIsRefusedUntilTheFirstEnds) {
    const std::vector<std::function<void(PromptProcess&)>> endings{
        [](PromptProcess& first) { EXPECT_EQ(first.finish().status, 0); },
        [](PromptProcess& first) { first.kill(); },
    };
    for (const auto& end : endings) {
        PromptProcess first(deviceHome_, scratch_, {"--offline"});
        ASSERT_TRUE(eventually([&] { return lockHolder(deviceHome_) == first.pid(); }));

        const DeviceRun refused = runScript("screen\n", "--offline");
        expectRefusedWith(
            refused, "the home folder " + deviceHome_ + " is in use by another parlivo (process " +
                         std::to_string(first.pid()) + "); quit it, or name another folder with --home DIR");

        end(first);
        const DeviceRun after = runScript("screen\n", "--offline");
        EXPECT_EQ(after.status, 0) << after.errors;
    }
}

// A start that finds the home in use changes nothing in it, not even a home opened to others
// meanwhile, which it would otherwise walk and tighten: the running start goes on writing to the
// same files. Once it has ended, the next start takes the home and keeps what it stored.
TEST_F(DeviceBinaryTest, AStartOnAHomeInUseChangesNothingEvenInAHomeOpenedMeanwhile) {
    PromptProcess first(deviceHome_, scratch_, {"--offline"});
    ASSERT_TRUE(eventually([&] { return lockHolder(deviceHome_) == first.pid(); }));
    const std::string database = deviceHome_ + "/Library/Caches/Parlivo.db";
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(database); }));
    // As `chmod -R go+rX` leaves it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(deviceHome_)) {
        std::filesystem::permissions(
            entry.path(),
            std::filesystem::perms::group_read | std::filesystem::perms::others_read |
                (entry.is_directory()
                     ? std::filesystem::perms::group_exec | std::filesystem::perms::others_exec
                     : std::filesystem::perms::none),
            std::filesystem::perm_options::add);
    }
    std::filesystem::permissions(deviceHome_, static_cast<std::filesystem::perms>(0755));
    const auto before = entriesBelow(deviceHome_);

    const DeviceRun refused = runScript("screen\n", "--offline");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("is in use by another parlivo"), std::string::npos) << refused.errors;
    const auto after = entriesBelow(deviceHome_);
    for (const auto& [entry, inodeAndMode] : before) {
        // What the first start itself made or replaced meanwhile (its logs, its preferences) aside.
        if (after.contains(entry) && entry.find("Logs") == std::string::npos &&
            entry.find("Preferences") == std::string::npos) {
            EXPECT_EQ(after.at(entry), inodeAndMode) << entry;
        }
    }
    EXPECT_EQ(after.at("Library/Caches/Parlivo.db"), before.at("Library/Caches/Parlivo.db"));

    EXPECT_EQ(first.finish().status, 0);
    const DeviceRun next = runScript("screen\n", "--offline");
    EXPECT_EQ(next.status, 0) << next.errors;
    const auto walked = entriesBelow(deviceHome_);
    EXPECT_NE(walked.at("Library/Caches/Parlivo.db").first, before.at("Library/Caches/Parlivo.db").first);
    EXPECT_EQ(walked.at("Library/Caches/Parlivo.db").second, 0600u);
    EXPECT_EQ(next.output.rfind("Window (", 0), 0u) << next.output.substr(0, 200);
}

// A start killed while it gives a database of an opened home its new copy (here by the file-size
// limit, at the first megabyte of the copy) leaves the database as it was; the next start removes
// the copy left behind and makes its own.
TEST_F(DeviceBinaryTest, AStartKilledWhileItCopiesADatabaseLosesNothingAndTheNextRemovesItsCopy) {
    const std::string caches = deviceHome_ + "/Library/Caches";
    const std::string database = caches + "/Parlivo.db";
    // An earlier version's, left open: 64 rows of 64 KB.
    makeDatabase(database, 64, 65536);
    std::filesystem::permissions(database, static_cast<std::filesystem::perms>(0644));
    struct stat before {};
    ASSERT_EQ(stat(database.c_str(), &before), 0);

    // The shell's limit counts blocks of 512 bytes.
    const DeviceRun killed = runScript("quit\n", "--offline", "ulimit -f 2048 && ");
    EXPECT_NE(killed.status, 0);
    struct stat kept {};
    ASSERT_EQ(stat(database.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino) << "the database is replaced only by a whole copy";
    EXPECT_EQ(rowsOf(database), 64);
    const auto leftOver = [&] {
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(caches)) {
            copies += entry.path().filename().string().find(".tmp.") != std::string::npos ? 1 : 0;
        }
        return copies;
    };
    EXPECT_GE(leftOver(), 1) << "killed while it copied";

    const DeviceRun next = runScript("quit\n", "--offline");
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(leftOver(), 0);
    struct stat copied {};
    ASSERT_EQ(stat(database.c_str(), &copied), 0);
    EXPECT_NE(copied.st_ino, before.st_ino);
    EXPECT_EQ(copied.st_mode & 07777, 0600u);
    EXPECT_EQ(rowsOf(database), 64);
}

// `--home .` in a project folder, or `--home ~`, names a folder of the user's own files: it is
// refused in one line, with nothing in it changed or made.
TEST_F(DeviceBinaryTest, AFolderOfTheUsersOwnFilesIsNotTakenAsTheHome) {
    const std::string project = scratch_ + "/project";
    std::filesystem::create_directories(project + "/src");
    std::ofstream(project + "/run.sh") << "#!/bin/sh\n";
    std::ofstream(project + "/notes.md") << "notes";
    std::filesystem::permissions(project + "/run.sh", static_cast<std::filesystem::perms>(0755));
    std::filesystem::permissions(project + "/notes.md", static_cast<std::filesystem::perms>(0644));
    std::filesystem::permissions(project, static_cast<std::filesystem::perms>(0755));
    const auto before = entriesBelow(project);

    const DeviceRun run = runScript("screen\n", "--home '" + project + "'");
    expectRefusedWith(run,
                      "the home folder " + project +
                          " holds files that parlivo did not make (notes.md, run.sh, src); name an empty or "
                          "new folder as the home, or use the default one (no --home, PARLIVO_HOME unset)");
    EXPECT_EQ(entriesBelow(project), before);
    struct stat status {};
    ASSERT_EQ(stat(project.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
}

// The screen printed after the `occurrence`-th (from 1; 0 for the last) echo of the command.
std::string screenAfter(const std::string& output, const std::string& command, int occurrence = 1) {
    const std::string echo = "> " + command + "\n";
    std::size_t at = std::string::npos;
    if (occurrence == 0) {
        at = output.rfind(echo);
    } else {
        for (int seen = 0; seen < occurrence; ++seen) {
            at = output.find(echo, seen == 0 ? 0 : at + 1);
            if (at == std::string::npos) {
                break;
            }
        }
    }
    if (at == std::string::npos) {
        return "(no " + command + ")";
    }
    const std::size_t next = output.find("\n> ", at + 1);
    return output.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

std::string repositoryScript(const std::string& name) {
    const auto script =
        std::filesystem::path(sampleBookRepositoryFolder()).parent_path().parent_path() / name;
    return fileio::readFile(script.string()).value_or("(missing " + name + ")");
}

std::string sampleSession() {
    return repositoryScript("sample-session.txt");
}

// What the screen after a command of a road shows. Point taps are written as on the phone; a
// road on the tablet names its own points.
struct Step {
    const char* command;
    int occurrence;
    std::vector<std::string> shown;
};

void expectScreens(const std::string& output, const std::vector<Step>& steps,
                   const std::map<std::string, std::string>& points = {}) {
    for (const auto& step : steps) {
        const auto point = points.find(step.command);
        const std::string command = point == points.end() ? step.command : point->second;
        const std::string screen = screenAfter(output, command, step.occurrence);
        for (const auto& text : step.shown) {
            EXPECT_NE(screen.find(text), std::string::npos)
                << command << " (" << step.occurrence << ") shows no " << text << "\n"
                << screen;
        }
    }
}

// The tablet's points of the student's road.
const std::map<std::string, std::string> kStudentTabletPoints{
    {"tap 92,129", "tap 243,160"},  {"tap 123,188", "tap 307,281"}, {"tap 57,130", "tap 169,160"},
    {"tap 284,115", "tap 635,135"}, {"tap 279,133", "tap 727,133"},
};

// The screens of the student's road, step by step: signed in, the messaging tab with the
// classmate's conversation (its text, its place on a map, a text sent back), the contacts page
// with the classmate's card and chat, the messaging settings turned and with a no-disturb
// period set, the catalogue, the download, the module's package offered, the hot spot's sound,
// the pop-ups, the follow-read's score, the module list and back, the dictionary, the grammar
// library and the download manager.
void expectTheStudentsWholeRoad(const std::string& output,
                                const std::map<std::string, std::string>& points = {}) {
    expectScreens(
        output,
        {
            {"tap #endWelcomeBtn", 1, {"\"电子课本\""}},
            {"tab 3", 2, {"\"13800000000\"", "\"学生\""}},
            {"tab 2", 1, {"\"会话\"", "\"韩梅梅\"", "\"[位置]\""}},
            {"tap 韩梅梅",
             1,
             {"\"明天一起去图书馆吧？\"", "ChatKitLocationContentView", "\"实验中学图书馆\""}},
            {"tap 发送", 1, {"chatkit_bubble_outgoing_normal", "\"好的，明天见！\""}},
            {"tap 实验中学图书馆", 1, {"MapView", "\"位置\"", "\"实验中学图书馆\" #callout"}},
            {"tap 使用照片", 1, {"ChatKitImageContentView"}},
            {"tap #photo-2", 1, {"[selected] [icon=photo-2.jpg] #photo-2"}},
            {"tap 使用照片", 2, {"KOVASessionSnapchatContentView"}},
            {"tap 位置", 1, {"MapView", "\"中国 上海市 黄浦区 人民大道120号\" #callout", "#action"}},
            {"tap #action", 1, {"ChatKitLocationContentView", "\"中国 上海市 黄浦区 人民大道120号\""}},
            {"hold 按住说话 2", 1, {"[image=chatkit_audio_outgoing]", "\"2\\\"\""}},
            {"tap 2\"", 1, {"ChatKitAudioContentView", "[playing]", "\nplays "}},
            {"back", 2, {"\"会话\"", "\"韩梅梅\"", "[语音]"}},
            {"tap 通讯录",
             1,
             {"\"验证提醒\"", "\"讨论组\"", "\"班课群\"", "\"黑名单\"", "\"H\"", "\"韩梅梅\""}},
            {"tap 韩梅梅", 2, {"\"个人名片\"", "\"备注名\"", "\"消息提醒\""}},
            {"swipe up", 3, {"\"聊天\"", "\"删除好友\""}},
            {"tap 聊天", 1, {"\"韩梅梅\"", "\"好的，明天见！\"", "\"说点什么…\""}},
            {"back", 3, {"\"验证提醒\"", "\"韩梅梅\"", "\"周明\""}},
            {"tap 完成", 1, {"\"小韩\""}},
            {"tap settings_icon", 1, {"\"设置\"", "\"消息提醒\"", "\"免打扰\"", "\"未开启\""}},
            {"rotate left", 1, {"\"设置\"", "\"消息提醒\"", "\"免打扰\""}},
            {"tap 279,133", 1, {"\"免打扰设置\"", "\"从\"", "\"22:00\"", "\"至\"", "\"08:00\""}},
            {"tap 从", 1, {"ZYNTimePickerView"}},
            {"back", 5, {"\"设置\"", "\"22:00到08:00\""}},
            {"wait 1", 1, {"\"在线书库\"", "\"Parlivo English 7A\""}},
            {"wait 1", 2, {"\"书本详情\"", "\"下载\""}},
            {"wait 5", 1, {"\"我的书架\"", "\"Parlivo English 7A\""}},
            {"tap 92,129", 1, {"AlertView \"您还未下载该模块数据包，请点击下载\""}},
            // The hot spot's sound, copied to the file the click-read plays.
            {"tap 92,129", 2, {"\nplays playWordListen.mp3"}},
            {"tap 123,188", 1, {"PopTranslateAndGramarView", "\"你好！我叫李明。\""}},
            {"tap 57,130", 1, {"PopWordView", "\"hello\"", "\"Feature Box\""}},
            {"tap 284,115", 1, {"\"跟读\"", "\"对话\""}},
            {"tap #btnSelectModule", 1, {"SelectModuleView", "\"MODULE 1\"", "\"Hello!\""}},
            {"back", 8, {"\"我的书架\""}},
            {"tap 查找", 1, {"你好；喂", "Hello, Tony!"}},
            {"tap 语法库", 2, {"\"知识点\"", "\"时态\""}},
            {"wait 1",
             0,
             {"\"下载管理\"", "\"Parlivo English 7A\"", "\"MODULE 1 - Unit 1\"", "\"下载成功\"",
              "\"MODULE 1 - Unit 2\"", "\"未下载，点击开始下载\""}},
        },
        points);
    EXPECT_EQ(screenAfter(output, "tab 3", 1).find("\"13800000000\""), std::string::npos)
        << "signed out before the sign-in";
    EXPECT_EQ(output.find("登录失败"), std::string::npos);
    EXPECT_EQ(screenAfter(output, "wait 3", 1).find("[playing]"), std::string::npos)
        << "the voice message played to its end";
    // The messaging tab's badge counts the classmate's two messages until they are read.
    const auto badgeOf = [](const std::string& screen) {
        const auto badge = screen.find("#badge\n");
        return badge == std::string::npos ? std::string("(none)")
                                          : screen.substr(badge, screen.find('\n', badge + 8) - badge);
    };
    EXPECT_NE(badgeOf(screenAfter(output, "tab 2", 1)).find("\"2\""), std::string::npos)
        << screenAfter(output, "tab 2", 1);
    EXPECT_EQ(badgeOf(screenAfter(output, "back", 2)), "(none)") << screenAfter(output, "back", 2);
    // The chat took the card's place on the stack: going back from it leads to the contacts page.
    EXPECT_EQ(screenAfter(output, "back", 3).find("\"个人名片\""), std::string::npos)
        << screenAfter(output, "back", 3);

    // The follow-read plays the first sentence, records the microphone's reading and scores it;
    // the row shows its badge while the flow goes on.
    const std::string screen = screenAfter(output, "screen", 1);
    EXPECT_NE(screen.find("\"Good morning, Ms Zhou.\""), std::string::npos) << screen;
    EXPECT_NE(screen.find("\"暂停跟读\""), std::string::npos) << screen;
    const auto badge = screen.find("分\"");
    ASSERT_NE(badge, std::string::npos) << screen;
    const auto number = screen.rfind('"', badge);
    const int score = std::stoi(screen.substr(number + 1, badge - number - 1));
    EXPECT_GT(score, 0);
    EXPECT_LE(score, 100);
}

// Whether the best recording is kept in a unit's "yypc" folder below the home.
bool keepsABestRecording(const std::string& home) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (entry.path().parent_path().filename() == "yypc" && entry.path().extension() == ".mp3") {
            return true;
        }
    }
    return false;
}

// The screens of the teacher's road: the class taught, a class created, its details, a notice
// sent, the members, the records and one student's.
void expectTheTeachersWholeRoad(const std::string& output, const std::string& barButton) {
    expectScreens(
        output, {
                    {"wait 1", 1, {"\"七年级(1)班\"", "\"周明\"", "\"实验中学\"", "\"C1\""}},
                    {barButton.c_str(), 1, {"\"创建班级\""}},
                    {"wait 1", 2, {"\"实验中学\"", "\"第二中学\""}},
                    {"tap 确定", 1, {"\"七年级(2)班\"", "\"实验中学\""}},
                    {"wait 1", 3, {"\"七年级(2)班\"", "\"七年级(1)班\"", "\"班级创建成功\""}},
                    {"wait 1", 4, {"\"周明老师\"", "\"2人\"", "\"C1\"", "\"学习记录\""}},
                    {"wait 1", 5, {"\"周五下午进行第一单元听写。\""}},
                    {barButton.c_str(), 2, {"\"新建通知\"", "\"发送\""}},
                    {"wait 1", 6, {"\"周五带上英语书。\"", "\"周五下午进行第一单元听写。\"", "\"发送成功\""}},
                    {"wait 1", 7, {"\"成员总数：2人\"", "\"李明\"", "\"韩梅梅\"", "\"S01\""}},
                    {"wait 1", 8, {"CellOfTeacherLearningRecord", "\"李明\"", "\"韩梅梅\"", "\"24min\""}},
                    {"wait 1", 9, {"RecordChartView", "\"姓名：李明\"", "\"学号：S01\"", "\"语音评测\""}},
                    {"tap 通讯录", 1, {"\"班课群\"", "\"李明\"", "\"韩梅梅\""}},
                    {"tap 发送", 2, {"\"李明，明天交作业。\""}},
                    {"tap 七年级(1)班", 2, {"#enterTeamCard"}},
                    {"tap #enterTeamCard", 1, {"\"群成员\"", "\"七年级(1)班\""}},
                    {"tap 群成员", 1, {"\"周明\"", "\"群主\"", "\"李明\"", "\"韩梅梅\""}},
                    // Signed out, the account field keeps the teacher's account until it is cleared.
                    {"tap 13900000000", 1, {"\"13900000000\" [editing]"}},
                    {"clear", 1, {"\"请输入账号\" [placeholder] [editing]"}},
                    {"tab 3", 3, {"\"13800000000\"", "\"学生\""}},
                });
    EXPECT_EQ(output.find("登录失败"), std::string::npos);
}

// The student's road of testdata on a fresh home without a settings file (the local server), on
// the phone and on the tablet with the tablet's script.
TEST_F(DeviceBinaryTest, TheSampleSessionGoesTheStudentsWholeRoadOnTheLocalServer) {
    const std::string mic = " --mic '" + micReadingRepositoryPath() + "'";
    struct Road {
        const char* script;
        std::string options;
        std::map<std::string, std::string> points;
    };
    const Road roads[] = {{"sample-session.txt", mic, {}},
                          {"tablet-session.txt", "--device tablet" + mic, kStudentTabletPoints}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.script);
        deviceHome_ = home() + "/fresh-" + road.script;
        const DeviceRun run = runScript(repositoryScript(road.script), road.options);
        ASSERT_EQ(run.status, 0) << run.errors << run.output;
        EXPECT_EQ(run.output.rfind("parlivo: no server named, so a local server at http://127.0.0.1:", 0), 0u)
            << run.output.substr(0, 300);
        expectTheStudentsWholeRoad(run.output, road.points);
        EXPECT_TRUE(keepsABestRecording(deviceHome_))
            << "the best recording is kept in the unit's yypc folder";
        // The alias given on the road, after a relaunch and its sign-in's seeding.
        const DeviceRun again = runScript("tab 2\ntap 通讯录\n", road.options);
        EXPECT_NE(screenAfter(again.output, "tap 通讯录", 1).find("\"小韩\""), std::string::npos)
            << again.output;
    }
}

// The same session against a server named on the command line, played by this process. Its
// sign-in registers the student's messaging account in the messaging service's store of the
// home both processes share, as the application's server creates accounts in the messaging
// cloud; parlivo's sign-in finds it there.
TEST_F(DeviceBinaryTest, TheSampleSessionGoesTheStudentsWholeRoadOnANamedServer) {
    shareTheTestHome();
    SampleServer::serve(server_);
    const DeviceRun run = runScript(
        sampleSession(), "--server " + server_.url("") + " --mic '" + micReadingRepositoryPath() + "'");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(run.output.find("local server"), std::string::npos) << run.output.substr(0, 300);
    expectTheStudentsWholeRoad(run.output);
}

// The local server's module is loaded only from beside the running executable, never from where
// the build put it: a copy of parlivo without its module, or beside one in a folder others may
// write, starts without the local server and says why, and only that: no invitation to sign in on
// a server that does not run.
TEST_F(DeviceBinaryTest, TheLocalServersModuleIsLoadedOnlyFromBesideTheApplication) {
    std::filesystem::remove(deviceHome_ + "/settings.json");
    const std::string folder = scratch_ + "/installed";
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    binary_ = folder + "/parlivo";
    // A link, not a copy, of the build's hundreds of megabytes: the executable's path is the
    // link's.
    std::filesystem::create_hard_link(parlivoBinary(), binary_);
    const auto module = std::filesystem::path(parlivoBinary()).parent_path() / "libparlivo_fixture_server.so";
    const std::string cannotLoad =
        "parlivo: cannot load the local server's module libparlivo_fixture_server.so (";
    const std::string beside = folder + "/libparlivo_fixture_server.so";
    const std::string invitation = "parlivo: no server named, so a local server at http://127.0.0.1:";

    auto run = runScript("screen\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, cannotLoad + beside + ": No such file or directory)\n");
    EXPECT_EQ(run.output.find("local server"), std::string::npos) << run.output.substr(0, 300);

    std::filesystem::create_hard_link(module, beside);
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    run = runScript("screen\n");
    EXPECT_EQ(run.errors, cannotLoad + folder + " may be written by others)\n");
    EXPECT_EQ(run.output.find("local server"), std::string::npos) << run.output.substr(0, 300);

    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    run = runScript("screen\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output.rfind(invitation, 0), 0u) << run.output.substr(0, 300);
}

// A reply of the local server that fails (its sample server cannot record the messaging world it
// seeds at a sign-in) is a server error: the sign-in fails with its tip, the log says why, and
// the process goes on to its next command.
TEST_F(DeviceBinaryTest, AReplyOfTheLocalServerThatFailsIsAServerErrorAndTheProcessGoesOn) {
    std::filesystem::remove(deviceHome_ + "/settings.json");
    ASSERT_EQ(runScript("quit\n").status, 0);
    // Where the sample server keeps its record, a file: even root cannot make it a folder.
    std::ofstream(deviceHome_ + "/Library/SampleServer") << "not a folder";

    const DeviceRun run = runScript(
        "swipe left\nswipe left\ntap #endWelcomeBtn\ntab 3\ntap 立即登录\ntap 请输入账号\ntype 13800000000\n"
        "tap 密码\ntype 123456\ntap 登  录\nwait 2\nalert 确定\nscreen\n");

    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(screenAfter(run.output, "wait 2").find("\"服务器未知错误，登录失败\""), std::string::npos)
        << run.output;
    EXPECT_NE(screenAfter(run.output, "screen").find("\"登  录\""), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("the local server could not answer GET /api/v3/user/login.do: "),
              std::string::npos)
        << run.errors;
}

// The teacher's road of testdata on the local server, on the phone and on the tablet.
TEST_F(DeviceBinaryTest, TheTeachersSessionGoesTheTeachersWholeRoadOnTheLocalServer) {
    const std::pair<const char*, const char*> roads[] = {{"teacher-session.txt", "tap 302,42"},
                                                         {"teacher-tablet-session.txt", "tap 750,42"}};
    for (const auto& [script, barButton] : roads) {
        SCOPED_TRACE(script);
        deviceHome_ = home() + "/fresh-" + script;
        const DeviceRun run =
            runScript(repositoryScript(script),
                      std::string(script).find("tablet") != std::string::npos ? "--device tablet" : "");
        ASSERT_EQ(run.status, 0) << run.errors << run.output;
        expectTheTeachersWholeRoad(run.output, barButton);
    }
}

// A finger held down works for as long as it stays: 按住说话 records the microphone that long and
// sends the voice message (a tap is too short for one). A button drawn only by a picture is
// tapped by the picture's name, which the screen shows.
TEST_F(DeviceBinaryTest, HoldKeepsTheFingerDownAndAnIconIsTappedByItsPictureName) {
    deviceHome_ = home() + "/fresh";
    const DeviceRun run = runScript(
        "swipe left\nswipe left\ntap #endWelcomeBtn\ntab 3\ntap 立即登录\ntap 请输入账号\ntype 13800000000\n"
        "tap 密码\ntype 123456\ntap 登  录\nwait 2\ntab 2\n"
        "tap settings_icon\nback\ntap 韩梅梅\ntap 语音\nhold 按住说话 2\ntap 按住说话\n",
        "--mic '" + micReadingRepositoryPath() + "'");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    const std::string home = screenAfter(run.output, "tab 2");
    for (const char* icon :
         {"[icon=settings_icon]", "[icon=addtag.png]", "[icon=fragment_stu_record_search.png]"}) {
        EXPECT_NE(home.find(icon), std::string::npos) << icon << home;
    }
    EXPECT_NE(screenAfter(run.output, "tap settings_icon").find("\"免打扰\""), std::string::npos)
        << screenAfter(run.output, "tap settings_icon");

    const std::string held = screenAfter(run.output, "hold 按住说话 2");
    EXPECT_NE(held.find("[image=chatkit_audio_outgoing]"), std::string::npos) << held;
    EXPECT_NE(held.find(R"("2\"")"), std::string::npos) << held;
    EXPECT_EQ(held.find("录音时间太短"), std::string::npos) << held;
    EXPECT_NE(screenAfter(run.output, "tap 按住说话").find("录音时间太短"), std::string::npos)
        << screenAfter(run.output, "tap 按住说话");
}

// A point that lands where nothing answers a tap is an error of the script: the phone's hot spot
// on the tablet, where the page lies elsewhere (once the module's package is there, so that the
// page no longer offers it).
TEST_F(DeviceBinaryTest, APointTapThatChangesNothingFailsTheScript) {
    deviceHome_ = home() + "/fresh";
    const std::string tablet = repositoryScript("tablet-session.txt");
    const std::string fetched = "alert 立即下载\nwait 2\n";
    const auto end = tablet.find(fetched);
    ASSERT_NE(end, std::string::npos);
    const DeviceRun run =
        runScript(tablet.substr(0, end + fetched.size()) + "tap 92,129\nscreen\n", "--device tablet");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.errors.find("parlivo: tap 92,129: nothing there answers a tap"), std::string::npos)
        << run.errors;
    EXPECT_EQ(run.output.find("> screen"), std::string::npos) << "nothing after the failure ran";
}

// At the prompt the application runs on while it waits for the next line: a download started by
// one command has been fetched and unpacked before the next, with no wait.
TEST_F(DeviceBinaryTest, AtThePromptADownloadGoesOnBetweenCommands) {
    shareTheTestHome();
    SampleServer::serve(server_);
    std::string toTheDownload = sampleSession();
    toTheDownload = toTheDownload.substr(0, toTheDownload.find("wait 5"));
    ASSERT_NE(toTheDownload.find("tap 下载"), std::string::npos);

    PromptProcess parlivo(deviceHome_, scratch_, {"--server", server_.url("")});
    parlivo.type(toTheDownload);
    EXPECT_TRUE(eventually([&] {
        return !server_.requestsTo(std::string("/images/") + kSampleBookCode + "-all.zip").empty();
    })) << "the package was not fetched while the prompt waited";
    EXPECT_TRUE(eventually([] {
        return std::filesystem::exists(DownloadHarness::folderOf(kSampleBookCode));
    })) << "the book was not unpacked while the prompt waited";
    parlivo.type("screen\n");
    const DeviceRun run = parlivo.finish();
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string lastScreen = run.output.substr(run.output.rfind("Window ("));
    EXPECT_NE(lastScreen.find("\"我的书架\""), std::string::npos) << lastScreen;
}

TEST_F(DeviceBinaryTest, TheMainPageLeadsToTheShelfAndTheCatalogueWithTheServersUnreachable) {
    // The sample book downloaded by the signed-out user, the welcome and study guides seen, and every
    // server on a port where nothing listens.
    shareTheTestHome();
    DBInit::dbInit();
    DownloadHarness::addBookRow("sample", kSampleBookCode, "MODULE 1");
    DownloadHarness::addShelfRow(0, "sample", kSampleBookCode);
    std::filesystem::create_directories(DownloadHarness::folderOf(kSampleBookCode));
    std::filesystem::copy(sampleBookRepositoryFolder(), DownloadHarness::folderOf(kSampleBookCode),
                          std::filesystem::copy_options::recursive);
    auto& defaults = UserDefaults::standardUserDefaults();
    for (const char* seen :
         {WelcomeController::kEverLaunchedKey, "StudyPageGuideLoaded", "StudyPageMenuGuideLoaded"}) {
        defaults.setBool(seen, true);
    }
    defaults.synchronize();
    resetSingletonsForTesting();
    const nlohmann::json settings{{kApiServerSetting, "http://127.0.0.1:1/api/v3/"},
                                  {kContentServerSetting, "http://127.0.0.1:1/"}};
    std::ofstream(deviceHome_ + "/settings.json") << settings.dump();

    const DeviceRun run =
        runScript("tap 电子课本\ntap Book sample\nback\ntap #bookStore_add\nwait 1\nscreen\n");
    EXPECT_EQ(run.status, 0) << run.errors << run.output;
    const std::size_t shelf = run.output.find("> tap 电子课本\n");
    const std::size_t book = run.output.find("> tap Book sample\n");
    const std::size_t back = run.output.find("> back\n");
    const std::size_t catalogue = run.output.find("> tap #bookStore_add\n");
    ASSERT_NE(catalogue, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("我的书架", shelf), std::string::npos);
    EXPECT_NE(run.output.substr(book, back - book).find("点读模式"), std::string::npos)
        << run.output.substr(book, back - book);
    EXPECT_NE(run.output.substr(back, catalogue - back).find("我的书架"), std::string::npos);
    EXPECT_NE(run.output.find("在线书库", catalogue), std::string::npos);
    EXPECT_NE(run.output.find("网络异常，未获取到相关数据", catalogue), std::string::npos);
}

}  // namespace
}  // namespace parlivo::testing
