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
    const auto name = location.substr(location.find_last_of('/') + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size() || name.size() - dot > 9) {
        return {};
    }
    const auto extension = name.substr(dot + 1);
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
    static std::atomic<int> made{0};
    return make(ImLocalService::shared(), clientType, "client-" + std::to_string(++made));
}

std::shared_ptr<ImClient> ImClient::make(std::shared_ptr<ImLocalService> service, int clientType,
                                         const std::string& name) {
    std::shared_ptr<ImClient> client(new ImClient(service, clientType, name));
    service->attach(client);
    return client;
}

ImClient::ImClient(std::shared_ptr<ImLocalService> service, int clientType, const std::string& name)
    : service_(std::move(service)),
      clientType_(clientType),
      clientId_(name),
      filesPath_(clientFolder() + name + "-files"),
      store_(ImClientStore::open(clientFolder() + name + ".sqlite")),
      loginService_(new ImLoginService(service_, clientType)),
      resourceService_(std::make_shared<ImResourceService>(service_)),
      chatService_(new ImChatService(service_, loginService_, store_, resourceService_)),
      conversationService_(new ImConversationService(service_, loginService_, store_)),
      systemNotificationService_(new ImSystemNotificationService(service_, loginService_)),
      userService_(std::make_shared<ImUserService>()),
      teamService_(new ImTeamService(service_, loginService_)),
      mediaService_(std::make_shared<ImMediaService>(service_, filesPath_ + "/recordings")),
      netCallService_(new ImNetCallService(service_, loginService_)),
      rtsService_(new ImRtsService(service_, loginService_)),
      chatroomService_(new ImChatroomService(service_, loginService_)),
      pushService_(std::make_shared<ImPushService>(service_, loginService_)) {
    chatService_->setConversations(conversationService_);
    chatroomService_->chat_ = chatService_;
    userService_->setRequestSink(friendRequestSink());
    userService_->setAccountBook(accountBook());
    userService_->setProfileSource(profileSource());
    writeLogLine("client " + clientId_ + " started, SDK version " + sdkVersion());
}

std::string ImClient::currentLogFilePath() const {
    return filesPath_ + "/Logs/im.log";
}

void ImClient::writeLogLine(const std::string& line) const {
    const std::filesystem::path path(currentLogFilePath());
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::app) << line << '\n';
}

void ImClient::registerApp(const std::string& appKey, const std::string& cerName) {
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
    return !pushToken_.empty();
}

std::string ImClient::sdkVersion() {
    return "1.0.0";
}

std::string ImClient::receivedFilePath(const ImFileBackedObject& file) const {
    auto name = Device::makeUuid();
    std::erase(name, '-');
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return filesPath_ + "/" + name + plainExtension(file.url);
}

void ImClient::catchUp(const std::string& account, const std::vector<ImCloudMessage>& messages) {
    std::vector<std::shared_ptr<ImMessage>> received;
    for (const auto& each : messages) {
        store_->setSyncedSerial(account, each.serial);
        auto message = ImMessage::decode(each.message);
        if (!message) {
            continue;
        }
        const auto notification = std::dynamic_pointer_cast<ImNotificationObject>(message->messageObject);
        if (notification && ImClientConfig::shared()->shouldIgnoreNotification(*notification)) {
            continue;  // the application asked for this kind to be dropped before any conversation
        }
        if (auto file = std::dynamic_pointer_cast<ImFileBackedObject>(message->messageObject)) {
            file->path = receivedFilePath(*file);
        }
        if (!store_->saveMessage(account, *message, false)) {
            continue;  // this device has it already
        }
        const bool counted = message->isReceivedMsg && message->setting.shouldBeCounted;
        const auto [recent, added] = store_->touchRecentSession(account, message->session, counted ? 1 : 0);
        conversationService_->tellRecentSession(recent, added);
        received.push_back(std::move(message));
    }
    if (!received.empty()) {
        chatService_->observers_.notify(
            [received](ImChatObserver& observer) { observer.onRecvMessages(received); });
    }
}

}  // namespace parlivo
