/*
 * Sends API and content-server requests through one HTTP client and turns account errors in their
 * replies into alerts. The request methods end in sendRequest, which prepares the parameters and
 * puts checkResponseIsValid between the reply and the caller's success callback. That check, the
 * alert buttons and the creation of the shared instance work on one flag in the user defaults,
 * which must be lowered again before another account alert can appear. Uploads share the client
 * and the added parameters but hand replies straight to the caller. Downloads report the finished
 * file from inside their destination handler and use the completion handler for errors alone.
 */
#include "api/NetworkService.h"

#include <cctype>
#include <optional>

#include "account/UtilLoginMethod.h"
#include "foundation/AppServices.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/ServerSettings.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/WeakCallback.h"

namespace parlivo {

namespace {

// Raised just before the code-1 alert is shown and lowered by forcedLogout. It lives in the user
// defaults, so it outlasts the process.
constexpr const char* kAlertFlagKey = "appAlertIsShow";
constexpr double kRequestTimeoutSeconds = 10;

// Guards the alert flag from its read to the end of the alert set-up, so two failed replies
// arriving together show one code-1 alert.
std::mutex& alertFlagMutex() {
    // A function-local static is created once, on first use, even when several threads arrive
    // together.
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<HttpClient> makeServiceManager() {
    HttpClientConfiguration configuration;
    configuration.timeoutSeconds = kRequestTimeoutSeconds;
    auto client = std::make_shared<HttpClient>(configuration);
    // Redirects are never followed: the content server's package address is the redirect's
    // "Location", which the caller reads from the redirect response itself.
    client->setOnRedirect([](const HttpTask&, const HttpResponse&) { return false; });
    return client;
}

// The text "null" counts as no token, just like a blank one, so neither is sent as if it were a
// login.
bool isPresentToken(const std::string& token) {
    return token != "null" && !text::isBlank(token);
}

// "code" as the integer it stands for, also when sent as text; none when it is null or not a
// number at all, which the check lets pass like a reply without a code.
std::optional<std::int64_t> envelopeCode(const Value& code) {
    if (code.is_number() || code.is_boolean()) {
        return valueIntegerValue(code);
    }
    if (code.is_string()) {
        const std::string digits = text::trimmed(code.get<std::string>());
        // Only the first character after trimming decides: "3" and "+3" go on to be converted,
        // while "" and "abc" give none. Without this test a text that converts to 0 would raise
        // the code-0 alert. The cast is needed because std::isdigit is undefined for negative char
        // values, which UTF-8 bytes can be.
        if (!digits.empty() &&
            (std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '-' || digits[0] == '+')) {
            return valueIntegerValue(code);
        }
    }
    return std::nullopt;
}

// What one account code shows and does. asksToLogin selects the two-button alert;
// forcedLogoutOnConfirm makes the single button sign the user out and also raises the alert flag.
struct AccountAlert {
    const char* title;
    bool forcedLogoutOnConfirm;
    bool asksToLogin;
};

// The titles say, for 0 to 4: wrong authorisation code, account signed in on another device, token
// could not be parsed, not signed in yet, and user name still to be completed. A code outside this
// table gives none, and its reply then goes to the caller like an ordinary one.
std::optional<AccountAlert> accountAlertForCode(std::int64_t code) {
    switch (code) {
        case 0:
            return AccountAlert{"授权码错误", false, false};
        case 1:
            return AccountAlert{"你的账号已在别的设备登录，如不是你本人操作，请更改密码", true, false};
        case 2:
            return AccountAlert{"Token解析异常", false, false};
        case 3:
            return AccountAlert{"您还未登录，请先登录！", false, true};
        case 4:
            return AccountAlert{"需要完善用户姓名信息", false, false};
        default:
            return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<NetworkService> NetworkService::sharedNetworkService() {
    return SingleInstance<NetworkService>::get([] {
        auto instance = std::make_shared<NetworkService>();
        instance->setServiceManager(makeServiceManager());
        // A flag left set by a process that ended while the code-1 alert was up would let
        // every later account failure pass silently.
        UserDefaults::standardUserDefaults().setBool(kAlertFlagKey, false);
        return instance;
    });
}

NetworkService::NetworkService() = default;

NetworkService::~NetworkService() = default;

// The lock covers the pointer alone. The caller gets its own shared reference, so a client
// replaced meanwhile stays alive until the request that took it is done with it.
std::shared_ptr<HttpClient> NetworkService::serviceManager() const {
    std::lock_guard lock(mutex_);
    return serviceManager_;
}

void NetworkService::setServiceManager(std::shared_ptr<HttpClient> serviceManager) {
    std::lock_guard lock(mutex_);
    serviceManager_ = std::move(serviceManager);
}

void NetworkService::requestApi_parameters_success_failure_method(const std::string& url,
                                                                  const Value& parameters, Success success,
                                                                  Failure failure,
                                                                  const std::string& method) {
    requestUrl_parameters_success_failure_method_needAuthToken(url, parameters, std::move(success),
                                                               std::move(failure), method, true);
}

void NetworkService::requestUrl_parameters_success_failure_method(const std::string& url,
                                                                  const Value& parameters, Success success,
                                                                  Failure failure,
                                                                  const std::string& method) {
    requestUrl_parameters_success_failure_method_needAuthToken(url, parameters, std::move(success),
                                                               std::move(failure), method, false);
}

void NetworkService::requestUrl_parameters_success_failure_method_needAuthToken(
    const std::string& url, const Value& parameters, Success success, Failure failure,
    const std::string& method, bool needAuthToken) {
    sendRequest(url, parameters, std::move(success), std::move(failure), method, needAuthToken, {});
}

void NetworkService::requestApiCuttingList(const std::string& url, const Value& parameters, ReplyListCut cut,
                                           Success success, Failure failure, const std::string& method) {
    sendRequest(url, parameters, std::move(success), std::move(failure), method, true, std::move(cut));
}

// The common path of the API and content-server requests. When no client is set, it returns
// without calling either callback.
void NetworkService::sendRequest(const std::string& url, const Value& parameters, Success success,
                                 Failure failure, const std::string& method, bool needAuthToken,
                                 ReplyListCut cut) {
    // Parameters that are not an object are replaced by an empty object in both cases, so the
    // client is handed an object here.
    Value sent = needAuthToken ? withTokenAndAuth(parameters)
                               : (parameters.is_object() ? parameters : Value::object());
    const auto client = serviceManager();
    if (!client) {
        return;
    }
    // The check runs on the shared instance instead of a captured this, so a reply may arrive
    // after the sending object is gone. When the check answers false, the caller hears nothing at
    // all, neither success nor failure.
    auto onSuccess = [success = std::move(success)](const std::shared_ptr<HttpTask>& task,
                                                    const HttpReply& reply) {
        if (!sharedNetworkService()->checkResponseIsValid(reply)) {
            return;
        }
        if (success) {
            success(task, reply);
        }
    };
    auto onFailure = [failure = std::move(failure)](const std::shared_ptr<HttpTask>& task,
                                                    const HttpError& error) {
        if (failure) {
            failure(task, error);
        }
    };
    // The comparison is exact: "POST" posts, and any other text, "post" included, becomes a GET.
    if (method == "POST") {
        client->post(url, sent, std::move(onSuccess), std::move(onFailure), std::move(cut));
    } else {
        client->get(url, sent, std::move(onSuccess), std::move(onFailure), std::move(cut));
    }
}

// Works on a copy, so the caller's parameters stay as they were. "auth" is set in every case and
// "token" only for a signed-in user with a present token; both replace values the caller gave
// under those keys.
Value NetworkService::withTokenAndAuth(const Value& parameters) const {
    Value sent = parameters.is_object() ? parameters : Value::object();
    if (UtilLoginMethod::userIsLogined()) {
        if (const auto user = ConfigGlobal::loginUser(); user && isPresentToken(user->token())) {
            sent["token"] = user->token();
        }
    }
    sent["auth"] = ServerSettings::accessValue();
    return sent;
}

// Lets a reply through unless it is an object with a false "success" and a known account code. For
// example, {"success": false, "code": "1"} gives code 1, raises the flag, shows the alert and
// returns false. A second such reply finds the flag raised and returns true, so it reaches the
// caller's success callback. Code 7 returns true as well, as the table has no alert for it.
bool NetworkService::checkResponseIsValid(const HttpReply& reply) {
    const Value* body = std::get_if<Value>(&reply);
    if (!body || !body->is_object()) {
        return true;
    }
    // A true "success" ends the check before the code is looked at, so a code sent along with a
    // success raises no alert.
    if (valueBoolValue(body->value("success", Value()))) {
        return true;
    }
    const auto codeField = body->find("code");
    if (codeField == body->end()) {
        return true;
    }
    const auto code = envelopeCode(*codeField);
    if (!code) {
        return true;
    }
    const auto alert = accountAlertForCode(*code);

    // Held until return, so that reading the flag here and raising it below count as one step for
    // other threads.
    std::lock_guard lock(alertFlagMutex());
    auto& defaults = UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kAlertFlagKey)) {
        return true;
    }
    if (!alert) {
        return true;
    }
    // The alert may be answered after the shared instance was replaced: answer then nothing.
    const auto owner = weak_from_this();
    // Code 3 offers two ways on: the login button leads to showLoginPrompt, the cancel button to
    // forcedLogout. This branch leaves the flag down, so it does not hold back later alerts.
    if (alert->asksToLogin) {
        UIAlertViewBlocks::
            showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                alert->title, "", localizedString("取消"), {localizedString("登录")},
                weakCallback(owner, [this](int) { showLoginPrompt(); }),
                weakCallback(owner, [this] { forcedLogout(); }));
        return false;
    }
    // Stays empty for codes 0, 2 and 4, where confirming runs no action of this class.
    UIAlertViewBlocks::CancelBlock onConfirm;
    if (alert->forcedLogoutOnConfirm) {
        // Raised before the alert is shown, so the next reply to take the lock already finds it.
        defaults.setBool(kAlertFlagKey, true);
        onConfirm = weakCallback(owner, [this] { forcedLogout(); });
    }
    // The confirm button is passed as the cancel button and there are no others, which is why its
    // action goes in as the cancel block.
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        alert->title, "", std::string("确定"), {}, nullptr, std::move(onConfirm));
    return false;
}

// The flag is lowered last. A code-1 reply that arrives while the login and the tab history are
// being cleared still finds it raised and shows no second alert.
void NetworkService::forcedLogout() {
    UtilLoginMethod::clearLoginInfo();
    AppServices::tabbarClearHistory();
    UserDefaults::standardUserDefaults().setBool(kAlertFlagKey, false);
}

// The login info is cleared first, so observers of the notification and the new login screen
// already find the user signed out. shared_from_this needs an instance owned by a shared_ptr.
void NetworkService::showLoginPrompt() {
    UtilLoginMethod::clearLoginInfo();
    NotificationCenter::defaultCenter().post("userHasLoginOutAction", shared_from_this());
    AppServices::showNewLoginScreen();
}

// Wraps the one image in a list for the upload method below; empty bytes leave that list empty.
void NetworkService::uploadImageWithApi_data_fileKey_fileName_parameters_success_failure(
    const std::string& url, const Data& data, const std::string& fileKey, const std::string& fileName,
    const Value& parameters, Success success, Failure failure) {
    std::vector<UploadImage> images;
    if (!data.empty()) {
        images.push_back({data, fileKey, fileName});
    }
    uploadImagesWithApi_imgs_parameters_success_failure(url, images, parameters, std::move(success),
                                                        std::move(failure));
}

void NetworkService::uploadImagesWithApi_imgs_parameters_success_failure(const std::string& url,
                                                                         const std::vector<UploadImage>& imgs,
                                                                         const Value& parameters,
                                                                         Success success, Failure failure) {
    const auto client = serviceManager();
    if (!client) {
        return;
    }
    std::vector<MultipartFile> files;
    // Empty images are dropped one by one and the others still go out, in their order. Each file
    // is declared as image/jpeg, whatever its name or bytes.
    for (const auto& image : imgs) {
        if (!image.data.empty()) {
            files.push_back({image.fileKey, image.fileName, "image/jpeg", image.data});
        }
    }
    client->postMultipart(
        url, withTokenAndAuth(parameters), std::move(files),
        [success = std::move(success)](const auto& task, const HttpReply& reply) {
            if (success) {
                success(task, reply);
            }
        },
        [failure = std::move(failure)](const auto& task, const HttpError& error) {
            if (failure) {
                failure(task, error);
            }
        });
}

HttpClient::DownloadHandlers NetworkService::downloadHandlers(ProgressBlock progress, CachePath cachePath,
                                                              Failure failure) {
    HttpClient::DownloadHandlers handlers;
    handlers.progress = std::move(progress);
    // Runs when the client asks where the finished file belongs. The same path goes to cachePath
    // and back to the client, so the file is reported before completion is called.
    handlers.destination = [cachePath = std::move(cachePath)](const std::string& temporaryPath,
                                                              const std::shared_ptr<HttpTask>& task) {
        std::string path = temporaryPath;
        if (path.rfind("file://", 0) == 0) {
            path.erase(0, 7);
        }
        if (cachePath) {
            cachePath(path, task);
        }
        return path;
    };
    // An end without an error does nothing here, because cachePath has already reported the file.
    handlers.completion = [failure = std::move(failure)](const std::shared_ptr<HttpTask>& task,
                                                         const std::optional<HttpError>& error) {
        if (error && failure) {
            failure(task, *error);
        }
    };
    return handlers;
}

void NetworkService::downLoadWithStrUrl_userInfo_parameters_progress_cachePath_success_failure_resumeData(
    const std::string& url, const Value& userInfo, const Value&, ProgressBlock progress, CachePath cachePath,
    Success success, Failure failure, const Data& resumeData) {
    // With neither an address nor resume data there is nothing to start, and no callback is
    // called.
    if (url.empty() && resumeData.empty()) {
        return;
    }
    // The qualified name binds the call to this class's method, even when a subclass overrides it.
    NetworkService::downLoadWithStrUrl_userInfo_progress_cachePath_success_failure_resumeData(
        url, userInfo, std::move(progress), std::move(cachePath), std::move(success), std::move(failure),
        resumeData);
}

std::shared_ptr<HttpTask>
NetworkService::downLoadWithStrUrl_userInfo_progress_cachePath_success_failure_resumeData(
    const std::string& url, const Value&, ProgressBlock progress, CachePath cachePath, Success,
    Failure failure, const Data& resumeData) {
    // Takes the client of the shared instance, not the one set on this object.
    return downloadOnClient(*sharedNetworkService()->serviceManager(), url, std::move(progress),
                            std::move(cachePath), std::move(failure), resumeData);
}

std::shared_ptr<HttpTask> NetworkService::downloadOnClient(HttpClient& client, const std::string& url,
                                                           ProgressBlock progress, CachePath cachePath,
                                                           Failure failure, const Data& resumeData) {
    auto handlers = downloadHandlers(std::move(progress), std::move(cachePath), std::move(failure));
    // Resume data takes precedence, and url is then not used.
    if (!resumeData.empty()) {
        return client.resumeDownload(resumeData, std::move(handlers));
    }
    return client.download(url, std::move(handlers));
}

}  // namespace parlivo
