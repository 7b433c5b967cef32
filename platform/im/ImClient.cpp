/*
 * Assembles a client: its store and files path are derived from its name, its service objects
 * share one local service, and the finished client is connected to that service to hear notices.
 * Both instance and create go through make, which keeps the order of building first and connecting
 * second. Most service objects reach the local service through a door that knows the login
 * service, so the login service has to exist before them. The app key, certificate name and push
 * token are guarded by mutex_.
 */
#include "platform/im/ImClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/core/Device.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/im/ImClientConfig.h"
#include "platform/im/ImClientStore.h"
#include "platform/im/ImLocalService.h"

namespace parlivo {

namespace {

std::string clientFolder() {
    return Sandbox::current().libraryPath() + "/ImClient/";
}

// The extension of the last component of an address or path, when it is a plain one.
std::string plainExtension(const std::string& location) {
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole text is taken
    // as the name.
    const auto name = location.substr(location.find_last_of('/') + 1);
    const auto dot = name.rfind('.');
    // The difference includes the dot, so at most 8 characters may follow it. "photo." has nothing
    // after the dot and yields no extension.
    if (dot == std::string::npos || dot + 1 == name.size() || name.size() - dot > 9) {
        return {};
    }
    const auto extension = name.substr(dot + 1);
    // Rejects what an address may carry behind the extension: "a.jpg?x=1" passes the length test
    // but fails here on the question mark.
    const bool plain =
        std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    return plain ? "." + extension : std::string();
}

}  // namespace

std::shared_ptr<ImClient> ImClient::instance() {
    return SingleInstance<ImClient>::get(
        [] { return make(ImLocalService::shared(), kImClientTypeMobile, "device"); });
}

std::shared_ptr<ImClient> ImClient::create(int clientType) {
    // Gives client-1, client-2 and so on. The count restarts with the process, so a later run uses
    // the same names, and with them the same store and files paths.
    static std::atomic<int> made{0};
    return make(ImLocalService::shared(), clientType, "client-" + std::to_string(++made));
}

std::shared_ptr<ImClient> ImClient::make(const std::shared_ptr<ImLocalService>& service, int clientType,
                                         const std::string& name) {
    std::shared_ptr<ImClient> client(new ImClient(service->requests(), clientType, name));
    // This pointer shares ownership with `client` but points to its notices base. It needs an
    // owned client, which is why connecting cannot happen in the constructor.
    service->connect(std::shared_ptr<ImClientNotices>(client, static_cast<ImClientNotices*>(client.get())),
                     name, clientType);
    return client;
}

// Members are initialised in the order the class declares them, not as listed here. door() reads
// service_, clientId_ and loginService_, so these must be declared before the services that call
// it.
ImClient::ImClient(std::shared_ptr<ImServiceRequests> service, int clientType, const std::string& name)
    : service_(std::move(service)),
      clientType_(clientType),
      clientId_(name),
      filesPath_(clientFolder() + name + "-files"),
      store_(ImClientStore::open(clientFolder() + name + ".sqlite")),
      // The login service names its accounts itself: its door knows no login.
      loginService_(
          new ImLoginService(std::make_shared<ImServiceDoor>(service_, clientId_), clientType, store_)),
      resourceService_(new ImResourceService(door())),
      chatService_(new ImChatService(door(), store_, resourceService_)),
      conversationService_(new ImConversationService(door(), store_)),
      systemNotificationService_(new ImSystemNotificationService(door())),
      userService_(new ImUserService(door())),
      teamService_(new ImTeamService(door())),
      mediaService_(new ImMediaService(door(), filesPath_ + "/recordings")),
      netCallService_(new ImNetCallService(door())),
      rtsService_(new ImRtsService(door())),
      chatroomService_(new ImChatroomService(door())),
      pushService_(new ImPushService(door())) {
    // Links between services are set once both ends exist. The chat room service keeps its link
    // weak, so it does not keep the chat service alive.
    chatService_->setConversations(conversationService_);
    chatroomService_->chat_ = chatService_;
    writeLogLine("client " + clientId_ + " started, SDK version " + sdkVersion());
}

std::shared_ptr<ImServiceDoor> ImClient::door() const {
    return std::make_shared<ImServiceDoor>(service_, clientId_, loginService_);
}

std::string ImClient::currentLogFilePath() const {
    return filesPath_ + "/Logs/im.log";
}

void ImClient::writeLogLine(const std::string& line) const {
    const std::filesystem::path path(currentLogFilePath());
    // Logging is best effort: a folder that cannot be made, or a file that cannot be opened, loses
    // the line without an exception.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::app) << line << '\n';
}

void ImClient::registerApp(const std::string& appKey, const std::string& cerName) {
    // Only the operation's name is recorded, not the key; updatePushToken leaves out its token
    // likewise.
    callLog_.record("registerApp");
    std::lock_guard lock(mutex_);
    appKey_ = appKey;
    cerName_ = cerName;
}

std::string ImClient::appKey() const {
    std::lock_guard lock(mutex_);
    return appKey_;
}

bool ImClient::isUsingDemoAppKey() const {
    return service_->isDemoAppKey(appKey());
}

void ImClient::updatePushToken(const Data& token) {
    callLog_.record("updatePushToken");
    std::lock_guard lock(mutex_);
    pushToken_ = token;
}

bool ImClient::hasPushToken() const {
    std::lock_guard lock(mutex_);
    // An empty token counts as none, so updating with empty data clears it.
    return !pushToken_.empty();
}

std::string ImClient::sdkVersion() {
    return "1.0.0";
}

std::string ImClient::receivedFilePath(const ImFileBackedObject& file) const {
    // A new name for each call keeps two files from the same address apart. Only the path is made
    // here, no file. The extension is added after lower-casing, so "photo.PNG" keeps its ".PNG".
    auto name = Device::makeUuid();
    std::erase(name, '-');
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return filesPath_ + "/" + name + plainExtension(file.url);
}

}  // namespace parlivo
