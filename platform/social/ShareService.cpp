/*
 * Keeps the registration, client connections and installed flags of the sharing platforms, and
 * answers a share with the result last given to setShareAnswer. Several targets can belong to one
 * client application, so registration and the installed flags first turn a target into its client.
 * register_ stores the new state, then runs the import callbacks and after them the configuration
 * ones. The shared fields are guarded by mutex_, which is released before callbacks run or are
 * queued.
 */
#include "platform/social/ShareService.h"

#include <algorithm>

#include "platform/core/DispatchQueue.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

// The platform whose client application serves a target.
int clientPlatform(int platform) {
    // A platform not listed is its own client.
    switch (platform) {
        case SharePlatform::kWechatSession:
        case SharePlatform::kWechatTimeline:
            return SharePlatform::kWechat;
        case SharePlatform::kQQFriend:
        case SharePlatform::kQZone:
            return SharePlatform::kQQ;
        default:
            return platform;
    }
}

}  // namespace

ShareService& ShareService::shared() {
    return *SingleInstance<ShareService>::get(
        [] { return std::shared_ptr<ShareService>(new ShareService()); });
}

void ShareService::register_(const std::string& appKey, const std::vector<int>& activePlatforms,
                             const ImportCallback& onImport, const ConfigurationCallback& onConfiguration) {
    std::vector<std::string> numbers;
    std::vector<int> clients;
    for (const int platform : activePlatforms) {
        numbers.push_back(std::to_string(platform));
        const int client = clientPlatform(platform);
        // Two targets of one client count once: session and timeline together lead to one import
        // and one configuration for kWechat, while the log keeps both numbers.
        if (std::find(clients.begin(), clients.end(), client) == clients.end()) {
            clients.push_back(client);
        }
    }
    callLog_.record("register", numbers);
    {
        // The lock covers just this block, so the callbacks below can call methods that take it.
        std::lock_guard lock(mutex_);
        registered_ = true;
        appKey_ = appKey;
        activePlatforms_ = activePlatforms;
        // Registering again starts afresh: earlier configurations and connections are forgotten,
        // while installed flags and the share answer stay.
        configurations_.clear();
        connectedClients_.clear();
    }
    if (onImport) {
        for (const int client : clients) {
            onImport(client);
        }
    }
    for (const int client : clients) {
        SharePlatformConfiguration configuration;
        if (onConfiguration) {
            onConfiguration(client, configuration);
        }
        // Taken only after the callback has filled its local configuration. Without a callback the
        // default one is stored, so each client still gets an entry.
        std::lock_guard lock(mutex_);
        configurations_[client] = std::move(configuration);
    }
}

bool ShareService::isRegistered() const {
    std::lock_guard lock(mutex_);
    return registered_;
}

std::string ShareService::appKey() const {
    std::lock_guard lock(mutex_);
    return appKey_;
}

std::vector<int> ShareService::activePlatforms() const {
    std::lock_guard lock(mutex_);
    return activePlatforms_;
}

std::optional<SharePlatformConfiguration> ShareService::configuration(int platform) const {
    std::lock_guard lock(mutex_);
    // Entries are stored under the client's number, so that is the number to ask with.
    const auto found = configurations_.find(platform);
    if (found == configurations_.end()) {
        return std::nullopt;
    }
    // A copy, since the lock no longer protects the entry once the call returns.
    return found->second;
}

void ShareService::connectClient(int platform, const std::string& client, const std::string& authorization) {
    // Client "A" with authorization "B" is kept as "A+B", and without one as "A".
    const std::string connected = authorization.empty() ? client : client + "+" + authorization;
    callLog_.record("connectClient", {std::to_string(platform), connected});
    std::lock_guard lock(mutex_);
    connectedClients_[platform] = connected;
}

std::string ShareService::connectedClient(int platform) const {
    std::lock_guard lock(mutex_);
    const auto found = connectedClients_.find(platform);
    return found == connectedClients_.end() ? std::string() : found->second;
}

bool ShareService::isClientInstalled(int platform) const {
    callLog_.record("isClientInstalled", {std::to_string(platform)});
    std::lock_guard lock(mutex_);
    const auto found = installedClients_.find(clientPlatform(platform));
    // A client whose flag was not set counts as not installed.
    return found != installedClients_.end() && found->second;
}

void ShareService::setClientInstalled(int platform, bool installed) {
    std::lock_guard lock(mutex_);
    // Stored by client, so setting it for the timeline also answers for the session.
    installedClients_[clientPlatform(platform)] = installed;
}

ShareContent ShareService::setUpContent(std::string text, std::vector<std::string> images, std::string url,
                                        std::string title, int type) {
    return {std::move(text), std::move(images), std::move(url), std::move(title), type};
}

void ShareService::share(int platform, const ShareContent& content, StateCallback onStateChanged) {
    std::string images;
    for (const auto& image : content.images) {
        images += (images.empty() ? "" : " ") + image;
    }
    callLog_.record("share", {std::to_string(platform), content.text, content.url, images});
    int state = ShareResponseState::kSuccess;
    std::optional<ShareError> error;
    {
        // State and error are read under one lock, so they come from the same setShareAnswer even
        // if another thread sets a new one.
        std::lock_guard lock(mutex_);
        state = answerState_;
        // Only a failure carries an error; for other states the stored code and message are not
        // passed on.
        if (state == ShareResponseState::kFail) {
            error = ShareError{answerErrorCode_, Value{{"error_message", answerErrorMessage_}}};
        }
    }
    // Without a callback the share has still been logged.
    if (!onStateChanged) {
        return;
    }
    // The content is captured by value because the caller's reference may be gone when the main
    // queue runs this.
    DispatchQueue::main()->async([onStateChanged = std::move(onStateChanged), state, content, error] {
        onStateChanged(state, Value(), content, error);
    });
}

void ShareService::setShareAnswer(int state, int errorCode, const std::string& errorMessage) {
    // The answer is not used up by a share: it holds for later ones until set again.
    std::lock_guard lock(mutex_);
    answerState_ = state;
    answerErrorCode_ = errorCode;
    answerErrorMessage_ = errorMessage;
}

}  // namespace parlivo
