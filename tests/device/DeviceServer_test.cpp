#include "device/DeviceServer.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "device/DeviceOptions.h"
#include "device/LocalServerModule.h"
#include "fixtures/SampleAccounts.h"
#include "fixtures/SampleBook.h"
#include "fixtures/SampleMessaging.h"
#include "fixtures/SampleServer.h"
#include "foundation/ServerSettings.h"
#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Value.h"
#include "platform/im/ImChatService.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImResourceService.h"
#include "platform/im/ImTeam.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {
namespace {

// A GET sent on a connection of its own to "http://127.0.0.1:PORT/PATH", as a client that
// comes before the server runs: the connection is taken only if something listens there.
class EarlyRequest {
  public:
    explicit EarlyRequest(const std::string& url) {
        const std::string hostAndPort = url.substr(7, url.find('/', 7) - 7);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port =
            htons(static_cast<uint16_t>(std::stoi(hostAndPort.substr(hostAndPort.find(':') + 1))));
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A server that never answers fails the test instead of hanging it.
        const timeval limit{20, 0};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        connected_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        const std::string request = "GET " + url.substr(7 + hostAndPort.size()) +
                                    " HTTP/1.1\r\nHost: " + hostAndPort + "\r\nConnection: close\r\n\r\n";
        connected_ = connected_ && ::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) ==
                                       static_cast<ssize_t>(request.size());
    }
    ~EarlyRequest() { ::close(socket_); }
    EarlyRequest(const EarlyRequest&) = delete;
    EarlyRequest& operator=(const EarlyRequest&) = delete;

    bool connected() const { return connected_; }
    // The bytes received until the connection was closed or cut off; none when it was still
    // open after the limit.
    std::optional<std::string> reply() {
        std::string bytes;
        char buffer[4096];
        ssize_t read;
        while ((read = ::recv(socket_, buffer, sizeof buffer, 0)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(read));
        }
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return std::nullopt;
        }
        return bytes;
    }

  private:
    int socket_ = -1;
    bool connected_ = false;
};

// A client of the local server at the addresses the settings give, as the application's requests
// reach it.
class LocalServerClient {
  public:
    explicit LocalServerClient(const std::string& base) : client_(base) {}

    Value get(const std::string& path) {
        const auto reply = client_.Get(path);
        return Value::parse(reply ? reply->body : "null", nullptr, false);
    }
    int status(const std::string& path) {
        const auto reply = client_.Get(path);
        return reply ? reply->status : -1;
    }
    // An API endpoint with a form, as the user with that id.
    Value post(const std::string& endpoint, std::int32_t userId, httplib::Params form = {}) {
        form.emplace("userId", std::to_string(userId));
        const auto reply = client_.Post("/api/v3/" + endpoint, form);
        return Value::parse(reply ? reply->body : "null", nullptr, false);
    }
    // The same with a multipart body (the class forms with their cover).
    Value postParts(const std::string& endpoint, std::int32_t userId, httplib::MultipartFormDataItems parts) {
        parts.push_back({"userId", std::to_string(userId), "", ""});
        const auto reply = client_.Post("/api/v3/" + endpoint, parts);
        return Value::parse(reply ? reply->body : "null", nullptr, false);
    }
    Value signIn(const std::string& loginName, const std::string& password) {
        return get("/api/v3/user/login.do?loginName=" + loginName + "&password=" + password);
    }
    // The names in the list of that key of a paged reply.
    static std::vector<std::string> namesIn(const Value& reply, const char* list, const char* key) {
        std::vector<std::string> names;
        for (const auto& entry : reply["data"][list]) {
            names.push_back(entry[key].get<std::string>());
        }
        return names;
    }

  private:
    httplib::Client client_;
};

class DeviceServerTest : public SandboxTest {
  protected:
    // Loads the settings file with that content (none for no file), as the device does.
    void loadSettings(const std::optional<std::string>& file) {
        const std::string path = home() + "/settings.json";
        if (file) {
            std::ofstream(path) << *file;
        }
        Settings::shared().load(path);
    }

    // A local server started as a new process starts it, its settings read again, and the sample
    // student signed in through it.
    void signInTheStudentOnANewLocalServer() {
        loadSettings(std::nullopt);
        DeviceServer server;
        server.setUp({});
        server.start(std::cerr);
        ASSERT_EQ(LocalServerClient(server.localUrl())
                      .signIn(kSampleStudentLoginName, kSampleStudentPassword)["success"],
                  true);
    }
};

// A named server's requests carry its keys from the settings: each missing one is warned of
// once. A launch that names none warns of nothing, the local server bringing its own keys and
// an offline one reaching no server.
TEST_F(DeviceServerTest, ALocalServerStartsOnlyWhenNoServerIsNamedAndTheDeviceIsOnline) {
    const std::string builtInApi = ServerSettings::apiBaseUrl();
    const std::string keysMissing =
        "warning setting apiAccessValue is missing: API requests carry an empty access value\n"
        "warning setting contentServerSignKey is missing: content requests are signed without it\n";
    struct Case {
        const char* name;
        std::optional<std::string> settingsFile;
        std::vector<std::string> arguments;
        bool local;
        std::string api;     // when no local server
        std::string upload;  // where message files go, for a named server
        bool keysWarned;
    };
    const std::vector<Case> cases{
        {"no settings file", std::nullopt, {}, true, "", "", false},
        {"a file without addresses", R"({"weChatAppId": "wx1"})", {}, true, "", "", false},
        {"a named server",
         std::nullopt,
         {"--server", "http://127.0.0.1:9/"},
         false,
         "http://127.0.0.1:9/api/v3/",
         "http://127.0.0.1:9/im/upload",
         true},
        {"a named server over the file's",
         R"({"apiServerBaseUrl": "http://10.0.0.1/api/v3/"})",
         {"--server", "http://127.0.0.1:9"},
         false,
         "http://127.0.0.1:9/api/v3/",
         "http://127.0.0.1:9/im/upload",
         true},
        {"the file's content server",
         R"({"contentServerBaseUrl": "http://127.0.0.1:8/"})",
         {},
         false,
         builtInApi,
         "",
         true},
        {"the file's content server with its keys",
         R"({"contentServerBaseUrl": "http://127.0.0.1:8/", "apiAccessValue": "a", "contentServerSignKey": "k"})",
         {},
         false,
         builtInApi,
         "",
         false},
        {"offline", R"({"weChatAppId": "wx1"})", {"--offline"}, false, builtInApi, "", false},
        {"no network", std::nullopt, {"--network", "none"}, false, builtInApi, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadSettings(c.settingsFile);
        DeviceServer server;
        const LoggedLines logged;
        const std::string told = server.setUp(DeviceOptions::parse(c.arguments));
        EXPECT_EQ(logged.text(), c.keysWarned ? keysMissing : "");
        EXPECT_EQ(server.localUrl().empty(), !c.local);
        if (c.local) {
            EXPECT_EQ(ServerSettings::apiBaseUrl(), server.localUrl() + "/api/v3/");
            EXPECT_EQ(ServerSettings::packageHostBaseUrl(), server.localUrl());
            EXPECT_EQ(Settings::shared().text(kImUploadUrlSetting, ""), server.localUrl() + "/im/upload");
            EXPECT_NE(told.find(server.localUrl()), std::string::npos) << told;
            EXPECT_NE(told.find("--server URL"), std::string::npos) << told;
            EXPECT_EQ(told.find('\n'), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "");
            EXPECT_EQ(ServerSettings::apiBaseUrl(), c.api);
            if (!c.upload.empty()) {
                EXPECT_EQ(Settings::shared().text(kImUploadUrlSetting, ""), c.upload);
            }
        }
    }
}

// The local server answers the application's requests at the addresses the settings give.
TEST_F(DeviceServerTest, TheLocalServerPlaysTheCatalogueAndTheSignInAndRegistersTheMessagingAccount) {
    loadSettings(std::nullopt);
    DeviceServer server;
    server.setUp({});
    server.start(std::cerr);
    // The address the settings give, asked as a plain client would.
    const auto get = [](const std::string& url) {
        const std::string base = url.substr(0, url.find('/', std::string("http://").size()));
        httplib::Client client(base);
        const auto reply = client.Get(url.substr(base.size()));
        return Value::parse(reply ? reply->body : "null", nullptr, false);
    };
    const Value catalogue = get(ServerSettings::apiUrl("book/getPurchaseBooKByUser.do"));
    EXPECT_EQ(catalogue["data"][0]["books"][0]["code"], kSampleBookCode) << catalogue.dump();

    const auto signIn = [&](const std::string& password) {
        return get(ServerSettings::apiUrl("user/login.do?loginName=") + kSampleStudentLoginName +
                   "&password=" + password);
    };
    const Value refused = signIn("wrong1");
    EXPECT_EQ(refused["success"], false) << refused.dump();
    EXPECT_EQ(refused["data"], "用户名或密码错误");
    const Value accepted = signIn(kSampleStudentPassword);
    ASSERT_EQ(accepted["success"], true) << accepted.dump();
    const std::string imId = accepted["data"]["imId"].get<std::string>();
    EXPECT_TRUE(ImLocalService::shared()->hasAccount(imId));
}

// The teacher and the student on one local server: what one does, the other's screens see.
TEST_F(DeviceServerTest, TheLocalServerPlaysTheClassesOfTheTeacherAndTheStudent) {
    loadSettings(std::nullopt);
    DeviceServer server;
    server.setUp({});
    server.start(std::cerr);
    LocalServerClient client(server.localUrl());
    using Names = std::vector<std::string>;

    const Value teacher = client.signIn(kSampleTeacherLoginName, kSampleTeacherPassword)["data"];
    const Value student = client.signIn(kSampleStudentLoginName, kSampleStudentPassword)["data"];
    ASSERT_EQ(teacher["role"], 3) << teacher.dump();
    ASSERT_EQ(student["role"], 4) << student.dump();
    for (const auto& user : {teacher, student}) {
        EXPECT_TRUE(ImLocalService::shared()->hasAccount(user["imId"].get<std::string>())) << user.dump();
    }
    const std::int32_t teacherId = teacher["userId"].get<std::int32_t>();
    const std::int32_t studentId = student["userId"].get<std::int32_t>();
    const auto classesOf = [&](std::int32_t userId) {
        return LocalServerClient::namesIn(
            client.post("class/getClassList.do", userId, {{"page", "1"}, {"rows", "10"}}), "classList",
            "name");
    };
    EXPECT_EQ(classesOf(teacherId), Names{"七年级(1)班"});
    EXPECT_EQ(classesOf(studentId), Names{"七年级(1)班"});

    // The teacher creates a class and writes to the first; the student joins the new one by its number.
    EXPECT_EQ(client.postParts("class/addClass.do", teacherId,
                               {{"name", "七年级(2)班", "", ""}, {"schoolId", "1", "", ""}})["success"],
              true);
    EXPECT_EQ(classesOf(teacherId), (Names{"七年级(1)班", "七年级(2)班"}));
    EXPECT_EQ(classesOf(studentId), Names{"七年级(1)班"});
    EXPECT_EQ(client.post("classNotifications/sendClassNotification.do", teacherId,
                          {{"classId", "1"}, {"content", "明天带字典"}})["success"],
              true);
    const Value notices = client.post("classNotifications/getClassNotifications.do", studentId,
                                      {{"classId", "1"}, {"page", "1"}, {"rows", "10"}});
    EXPECT_EQ(notices["data"]["total"], 2) << notices.dump();
    EXPECT_EQ(notices["data"]["records"][0]["content"], "明天带字典") << "the newest first";

    const Value found = client.post("class/getClassDetails.do", studentId, {{"classNo", "C2"}});
    ASSERT_EQ(found["data"]["name"], "七年级(2)班") << found.dump();
    const std::string newClass = std::to_string(found["data"]["classId"].get<int>());
    EXPECT_EQ(client.post("classMember/addClassMember.do", studentId,
                          {{"classId", newClass}, {"addUserId", std::to_string(studentId)}})["success"],
              true);
    EXPECT_EQ(classesOf(studentId), (Names{"七年级(1)班", "七年级(2)班"}));
    EXPECT_EQ(LocalServerClient::namesIn(
                  client.post("classMember/getClassMembers.do", teacherId, {{"classId", newClass}}),
                  "records", "name"),
              Names{"李明"});

    // The first class's records: a row a student, or the one student asked for.
    const auto records = [&](const std::string& searchUserId) {
        return LocalServerClient::namesIn(
            client.post("leaningRecord/getLeaningRecords.do", teacherId,
                        {{"classId", "1"}, {"searchUserId", searchUserId}, {"viewType", "day"}}),
            "records", "studentName");
    };
    EXPECT_EQ(records("0"), (Names{"李明", "韩梅梅"}));
    EXPECT_EQ(records(std::to_string(studentId)), Names{"李明"});

    EXPECT_EQ(client.post("class/getClassDetails.do", studentId, {{"classId", "99"}})["success"], false);
    EXPECT_EQ(client.status("/api/v3/no/suchPath.do"), 404);
}

// The main page's packages, the sample book's module list and module packages, the school list
// and an avatar upload answer as the screens expect.
TEST_F(DeviceServerTest, TheLocalServerPlaysThePackagesTheModulesAndTheProfile) {
    loadSettings(std::nullopt);
    DeviceServer server;
    server.setUp({});
    server.start(std::cerr);
    LocalServerClient client(server.localUrl());

    for (const char* package : {"/api/v1/downloads/grammers?category=jh", "/api/v1/downloads/dict"}) {
        EXPECT_EQ(client.status(package), 200) << package;
    }
    const Value modules = client.get(std::string("/api/v1/books/module_version?ids=") + kSampleBookCode);
    std::vector<std::string> units;
    for (const auto& [name, version] : modules[0]["versions"].items()) {
        units.push_back(name);
    }
    ASSERT_EQ(units, sampleBook().moduleUnitNames()) << modules.dump();
    const std::string moduleData = std::string("/api/v1/books/") + kSampleBookCode + "/module_data?name=";
    httplib::Client plain(server.localUrl());
    const auto address = plain.Get(moduleData + "MODULE%201%20-%20Unit%202");
    ASSERT_TRUE(address);
    ASSERT_EQ(address->status, 302);
    const std::string location = address->get_header_value("Location");
    EXPECT_EQ(client.status(location.substr(server.localUrl().size())), 200) << location;
    EXPECT_EQ(client.status(moduleData + "MODULE%209"), 404);

    const Value schools = client.get("/api/v3/school/getSchoolList.do?page=1&countyCode=000000");
    EXPECT_EQ(schools["data"]["schoolList"][0]["schoolName"], "实验中学") << schools.dump();
    EXPECT_TRUE(client.get("/api/v3/school/getSchoolList.do?page=2")["data"]["schoolList"].empty());

    const Value uploaded = client.postParts("user/uploadHeadPic.do", 1001,
                                            {{"headPicFile", "jpeg bytes", "head.jpg", "image/jpeg"}});
    ASSERT_EQ(uploaded["success"], true) << uploaded.dump();
    const std::string avatar = uploaded["data"].get<std::string>();
    const auto picture = plain.Get(avatar.substr(server.localUrl().size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->body, "jpeg bytes");
}

// The server makes its packages on the device's disk: a full one is a server error, and the
// package is served once there is room again.
TEST_F(DeviceServerTest, ThePackageTheLocalServerCannotMakeOnAFullDiskIsAServerError) {
    loadSettings(std::nullopt);
    DeviceServer server;
    server.setUp({});
    server.start(std::cerr);
    LocalServerClient client(server.localUrl());
    const std::string package = std::string("/images/") + kSampleBookCode + "-all.zip";
    {
        const FullDisk full;
        EXPECT_EQ(client.status(package), 500);
    }
    EXPECT_EQ(client.status(package), 200);
}

// The replies run in this process, called from the module's threads: one that throws answers as
// a server error, whatever it throws, and the server goes on answering.
TEST_F(DeviceServerTest, AReplyThatThrowsIsAServerErrorAndTheServerGoesOn) {
    loadSettings(std::nullopt);
    DeviceServer server([](int listeningSocket) {
        return startLocalServerModule(listeningSocket, [](FixtureRoutes& routes) {
            routes.on("GET", "/full", [](const ReceivedRequest&) -> Reply {
                throw std::filesystem::filesystem_error("cannot write",
                                                        std::make_error_code(std::errc::no_space_on_device));
            });
            routes.on("GET", "/odd", [](const ReceivedRequest&) -> Reply { throw 42; });
            routes.on("GET", "/book", Reply::text("answered"));
        });
    });
    server.setUp({});
    server.start(std::cerr);
    LocalServerClient client(server.localUrl());
    EXPECT_EQ(client.status("/full"), 500);
    EXPECT_EQ(client.status("/odd"), 500);
    EXPECT_EQ(client.status("/book"), 200);
    EXPECT_EQ(client.status("/nowhere"), 404);
}

const SampleAccount& sampleAccountNamed(const std::string& loginName) {
    for (const auto& account : sampleAccounts()) {
        if (account.loginName == loginName) {
            return account;
        }
    }
    throw std::logic_error("no sample account " + loginName);
}

// Signs the account in on the messaging client with the token the server gave it.
bool signInOn(ImClient& client, const SampleAccount& account) {
    const auto accepted = std::make_shared<bool>(false);
    client.loginService()->login(account.imId(), account.imToken(),
                                 [accepted](const std::optional<ImError>& error) { *accepted = !error; });
    waitForIdle();
    return *accepted;
}

// The student's first sign-in finds their friend and the text and place the friend sent; a
// later one adds nothing.
TEST_F(DeviceServerTest, TheStudentsFriendHasSentATextAndAPlaceOnceWhateverTheSignIns) {
    loadSettings(std::nullopt);
    DeviceServer server;
    server.setUp({});
    server.start(std::cerr);
    LocalServerClient client(server.localUrl());
    for (int signIns = 0; signIns < 2; ++signIns) {
        ASSERT_EQ(client.signIn(kSampleStudentLoginName, kSampleStudentPassword)["success"], true);
    }
    const auto& student = sampleAccountNamed(kSampleStudentLoginName);
    const auto& classmate = sampleAccountNamed(kSampleFriendLoginName);
    const auto service = ImLocalService::shared();
    ASSERT_FALSE(service->friends(student.imId()).empty());
    EXPECT_EQ(service->friends(student.imId())[0].userId, classmate.imId());

    const auto device = ImClient::instance();
    ASSERT_TRUE(signInOn(*device, student));
    const auto received = device->conversationService()->messagesInSession(
        ImSession::make(classmate.imId(), ImSessionType::P2P), nullptr, 10);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]->text, kSampleFriendText);
    const auto place = std::dynamic_pointer_cast<ImLocationObject>(received[1]->messageObject);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->title, kSampleFriendPlaceTitle);
    EXPECT_TRUE(received[0]->isReceivedMsg && received[1]->isReceivedMsg);
    EXPECT_EQ(device->conversationService()->allUnreadCount(), 2);
}

// The user ids of the account's friends, in the order they were added.
std::vector<std::string> friendIdsOf(const SampleAccount& account) {
    std::vector<std::string> ids;
    for (const auto& each : ImLocalService::shared()->friends(account.imId())) {
        ids.push_back(each.userId);
    }
    return ids;
}

// Whoever signs in first, the teacher and the students find one another: profiles with their
// names and avatars, the teacher befriended with the class's students, the class's group with
// the teacher its owner, and the students' discussion group.
TEST_F(DeviceServerTest, TheTeachersSignInFindsTheClassStudentsAsFriendsAndTheClassGroup) {
    loadSettings(std::nullopt);
    DeviceServer server;
    server.setUp({});
    server.start(std::cerr);
    LocalServerClient client(server.localUrl());
    ASSERT_EQ(client.signIn(kSampleTeacherLoginName, kSampleTeacherPassword)["success"], true);

    const auto& student = sampleAccountNamed(kSampleStudentLoginName);
    const auto& teacher = sampleAccountNamed(kSampleTeacherLoginName);
    const auto& classmate = sampleAccountNamed(kSampleFriendLoginName);
    const auto service = ImLocalService::shared();
    EXPECT_EQ(friendIdsOf(teacher), (std::vector<std::string>{student.imId(), classmate.imId()}));
    EXPECT_EQ(friendIdsOf(student), (std::vector<std::string>{classmate.imId(), teacher.imId()}));
    for (const auto& account : sampleAccounts()) {
        SCOPED_TRACE(account.loginName);
        const Value profile = service->userProfile(account.imId());
        EXPECT_EQ(profile["nickName"], account.name);
        const std::string avatar = profile["avatarUrl"].get<std::string>();
        ASSERT_EQ(avatar.rfind(server.localUrl() + "/", 0), 0u) << avatar;
        httplib::Client plain(server.localUrl());
        const auto picture = plain.Get(avatar.substr(server.localUrl().size()));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->body.rfind("\xFF\xD8", 0), 0u) << "not a JPEG";
    }
    const auto classTeam = service->team(kSampleClassTeamId);
    ASSERT_TRUE(classTeam);
    EXPECT_EQ(classTeam->teamName, "七年级(1)班");
    EXPECT_EQ(classTeam->type, ImTeamTypeAdvanced);
    EXPECT_EQ(classTeam->owner, teacher.imId());
    EXPECT_EQ(classTeam->members,
              (std::vector<std::string>{teacher.imId(), student.imId(), classmate.imId()}));
    const auto group = service->team(kSampleDiscussionTeamId);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->type, ImTeamTypeNormal);
    EXPECT_EQ(group->members, (std::vector<std::string>{student.imId(), classmate.imId()}));
}

// What users changed in the messaging world stays as they left it when the local server, started
// again on another port, seeds it at the next sign-in: an alias, a removed friend, a group left,
// a nickname; only the sample avatar's address follows the server.
TEST_F(DeviceServerTest, TheNextLaunchsSeedingKeepsWhatTheUsersChanged) {
    loadSettings(std::nullopt);
    const auto& student = sampleAccountNamed(kSampleStudentLoginName);
    const auto& teacher = sampleAccountNamed(kSampleTeacherLoginName);
    const auto& classmate = sampleAccountNamed(kSampleFriendLoginName);
    const auto service = ImLocalService::shared();
    signInTheStudentOnANewLocalServer();
    service->addFriend(student.imId(), classmate.imId(), "小韩");
    service->removeFriend(student.imId(), teacher.imId());
    auto group = service->team(kSampleDiscussionTeamId).value();
    group.members = {student.imId()};
    service->putTeam(group);
    Value profile = service->userProfile(student.imId());
    profile["nickName"] = "明明";
    service->setUserProfile(student.imId(), profile);

    loadSettings(std::nullopt);  // as a new process reads them
    DeviceServer again;
    again.setUp({});
    again.start(std::cerr);
    for (const auto* loginName : {kSampleStudentLoginName, kSampleTeacherLoginName}) {
        ASSERT_EQ(LocalServerClient(again.localUrl()).signIn(loginName, "123456")["success"], true);
    }
    const auto friends = service->friends(student.imId());
    ASSERT_EQ(friends.size(), 1u) << "the removed teacher came back";
    EXPECT_EQ(friends[0].alias, "小韩");
    EXPECT_EQ(service->team(kSampleDiscussionTeamId)->members, std::vector<std::string>{student.imId()});
    EXPECT_EQ(service->userProfile(student.imId())["nickName"], "明明");
    EXPECT_EQ(service->userProfile(student.imId())["avatarUrl"],
              again.localUrl() + kSampleAvatarPathPrefix + student.imId() + ".jpg");
}

// The messaging service's damaged file set aside for a fresh one takes with it what the local
// server seeded there: the next sign-in seeds the fresh store again, friends and groups included,
// whatever the record of the earlier store says. A record of an earlier build (a list without
// its store) counts for the store found.
TEST_F(DeviceServerTest, AMessagingStoreSetAsideIsSeededAgain) {
    loadSettings(std::nullopt);
    const auto& student = sampleAccountNamed(kSampleStudentLoginName);
    const auto& teacher = sampleAccountNamed(kSampleTeacherLoginName);
    const auto& classmate = sampleAccountNamed(kSampleFriendLoginName);
    signInTheStudentOnANewLocalServer();
    ImLocalService::shared()->removeFriend(student.imId(), teacher.imId());

    // The next launch finds the file damaged.
    SingleInstance<ImLocalService>::reset();
    const std::string file = home() + "/Library/ImService/service.sqlite";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, '?');
    signInTheStudentOnANewLocalServer();
    const auto service = ImLocalService::shared();
    EXPECT_EQ(friendIdsOf(student), (std::vector<std::string>{classmate.imId(), teacher.imId()}));
    ASSERT_TRUE(service->team(kSampleDiscussionTeamId));
    EXPECT_TRUE(service->team(kSampleClassTeamId));
    EXPECT_EQ(
        service->cloudHistory(student.imId(), ImSession::make(classmate.imId(), ImSessionType::P2P), 0, 10)
            .size(),
        2u);

    // An earlier build's record: the friend the student removes stays removed.
    service->removeFriend(student.imId(), teacher.imId());
    const std::string record = home() + "/Library/SampleServer/seeded.json";
    const Value steps = Value::parse(fileio::readFile(record).value())["steps"];
    fileio::writeFileAtomically(record, steps.dump(), 0600);
    signInTheStudentOnANewLocalServer();
    EXPECT_EQ(friendIdsOf(student), std::vector<std::string>{classmate.imId()});
}

// A file the student sends on the device goes to the local server, and the friend fetches the
// same bytes from the address the message carries.
TEST_F(DeviceServerTest, AFileMessageSentOnTheDeviceReachesThePeerThroughTheLocalServer) {
    loadSettings(std::nullopt);
    DeviceServer server;
    server.setUp({});
    server.start(std::cerr);
    LocalServerClient client(server.localUrl());
    ASSERT_EQ(client.signIn(kSampleStudentLoginName, kSampleStudentPassword)["success"], true);
    const auto& classmate = sampleAccountNamed(kSampleFriendLoginName);
    ASSERT_EQ(client.signIn(classmate.loginName, classmate.password)["success"], true);
    const auto device = ImClient::instance();
    const auto phone = ImClient::create(kImClientTypeMobile);
    ASSERT_TRUE(signInOn(*device, sampleAccountNamed(kSampleStudentLoginName)));
    ASSERT_TRUE(signInOn(*phone, classmate));

    const std::string bytes = "%PDF-1.4 two pages of notes";
    const std::string path = home() + "/notes.pdf";
    fileio::writeFileAtomically(path, bytes, 0644);
    auto file = std::make_shared<ImFileObject>();
    file->path = path;
    file->displayName = "notes.pdf";
    auto message = std::make_shared<ImMessage>();
    message->messageObject = file;
    ASSERT_EQ(
        device->chatService()->sendMessage(message, ImSession::make(classmate.imId(), ImSessionType::P2P)),
        std::nullopt);
    waitForIdle();
    EXPECT_EQ(message->deliveryState, kImMessageDeliveryStateDelivered);

    const auto got = phone->conversationService()->messagesInSession(
        ImSession::make(sampleAccountNamed(kSampleStudentLoginName).imId(), ImSessionType::P2P), nullptr, 1);
    ASSERT_EQ(got.size(), 1u);
    const auto sent = std::dynamic_pointer_cast<ImFileObject>(got[0]->messageObject);
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->url.rfind(server.localUrl() + "/", 0), 0u) << sent->url;
    httplib::Client plain(server.localUrl());
    const auto fetched = plain.Get(sent->url.substr(server.localUrl().size()));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->body, bytes);
}

// The address is taken at set-up, before the first screen, while the server (a module to load)
// starts after it: a request made in between waits for the server and gets its reply.
TEST_F(DeviceServerTest, ARequestMadeBeforeTheLocalServerStartsWaitsForItsReply) {
    loadSettings(std::nullopt);
    std::ostringstream errors;
    std::atomic<int> starts = 0;
    DeviceServer server([&starts](int listeningSocket) {
        ++starts;
        return startLocalServerModule(listeningSocket, &SampleServer::serve);
    });
    server.setUp({});
    EarlyRequest early(ServerSettings::apiUrl("book/getPurchaseBooKByUser.do"));
    ASSERT_TRUE(early.connected()) << "nothing listens at " << server.localUrl();
    EXPECT_EQ(starts, 0) << "the server was started before the first screen";

    server.start(errors);
    const std::string reply = early.reply().value_or("(no reply)");
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_NE(reply.find(std::string("\"code\":\"") + kSampleBookCode + "\""), std::string::npos) << reply;
    EXPECT_EQ(starts, 1);
}

// Whether a thread of this process waits in accept on `socket` (system calls 43 and 288, their
// first argument the socket): a wait with no time-out, woken only by a connection or a stop.
bool aThreadWaitsToAccept(int socket) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream file(task.path() / "syscall");
        long number = -1;
        std::string first;
        if (file >> number >> first && (number == 43 || number == 288) &&
            std::stol(first, nullptr, 16) == socket) {
            return true;
        }
    }
    return false;
}

// An idle device sleeps: between requests its local server waits for the next connection
// without a time-out, where a listen loop that polls in short steps woke the process twenty
// times a second.
TEST_F(DeviceServerTest, TheIdleLocalServerWaitsForItsNextConnectionWithoutATimeOut) {
    loadSettings(std::nullopt);
    std::atomic<int> listening = -1;
    DeviceServer server([&listening](int socket) {
        listening = socket;
        return startLocalServerModule(socket, &SampleServer::serve);
    });
    server.setUp({});
    server.start(std::cerr);
    EarlyRequest answered(ServerSettings::apiUrl("book/getPurchaseBooKByUser.do"));
    ASSERT_EQ(answered.reply().value_or("(no reply)").rfind("HTTP/1.1 200", 0), 0u);

    EXPECT_TRUE(MainLoop::main().runUntil([&listening] { return aThreadWaitsToAccept(listening); }, 20))
        << "the local server's listen loop never waited in accept on its socket";
}

// A server that cannot start is told, and its address does not leave requests waiting forever.
// One whose module is not found is not offered to the person first.
TEST_F(DeviceServerTest, ALocalServerThatCannotStartIsToldAndCutsOffTheRequestsWaitingForIt) {
    loadSettings(std::nullopt);
    std::ostringstream errors;
    std::string url;
    {
        DeviceServer server(
            [](int) -> std::unique_ptr<FixtureRoutes> {
                throw std::runtime_error("cannot load the local server's module");
            },
            [] { return false; });
        EXPECT_EQ(server.setUp({}), "");
        url = ServerSettings::apiUrl("book/getPurchaseBooKByUser.do");
        EarlyRequest early(url);
        ASSERT_TRUE(early.connected());
        server.start(errors);
        EXPECT_EQ(early.reply(), std::optional<std::string>("")) << "left waiting";
    }
    EXPECT_EQ(errors.str(), "parlivo: cannot load the local server's module\n");
    EXPECT_FALSE(EarlyRequest(url).connected()) << "the address still takes connections";
}

}  // namespace
}  // namespace parlivo::testing
