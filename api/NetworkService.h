#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/NetworkServiceAdvertise.h"
#include "api/NetworkServiceBooks.h"
#include "api/NetworkServiceClass.h"
#include "api/NetworkServiceDownload.h"
#include "api/NetworkServiceUser.h"
#include "api/UploadImage.h"
#include "platform/core/Value.h"
#include "platform/net/HttpClient.h"

namespace parlivo {

// The application's requests to the API server and the book content server, through one
// shared HTTP client. API requests carry the login token and the access value ("auth") and
// their replies pass the envelope check, which answers the account codes 0 to 4 with an
// alert instead of the caller's callbacks. The endpoint families are the base classes.
class NetworkService : public NetworkServiceUser,
                       public NetworkServiceAdvertise,
                       public NetworkServiceBooks,
                       public NetworkServiceDownload,
                       public NetworkServiceClass,
                       public std::enable_shared_from_this<NetworkService> {
  public:
    using Success = HttpClient::Success;
    using Failure = HttpClient::Failure;
    // Gets the finished file of a download on the transfer queue; must copy or move it
    // before returning.
    using CachePath = std::function<void(const std::string& path, const std::shared_ptr<HttpTask>& task)>;

    // Created on first use. Creating it clears a code-1 alert flag that a process ending
    // while the alert was up left set.
    static std::shared_ptr<NetworkService> sharedNetworkService();

    NetworkService();
    virtual ~NetworkService();

    std::shared_ptr<HttpClient> serviceManager() const;
    void setServiceManager(std::shared_ptr<HttpClient> serviceManager);

    // An API-server request: adds "token" (when signed in) and "auth".
    void requestApi_parameters_success_failure_method(const std::string& url, const Value& parameters,
                                                      Success success, Failure failure,
                                                      const std::string& method);
    // A content-server request: sends the parameters as given.
    void requestUrl_parameters_success_failure_method(const std::string& url, const Value& parameters,
                                                      Success success, Failure failure,
                                                      const std::string& method);
    void requestUrl_parameters_success_failure_method_needAuthToken(const std::string& url,
                                                                    const Value& parameters, Success success,
                                                                    Failure failure,
                                                                    const std::string& method,
                                                                    bool needAuthToken);
    // An API-server request as requestApi_parameters_success_failure_method, for a caller that
    // reads only the head of one of the reply's lists: that list is cut as `cut` says.
    void requestApiCuttingList(const std::string& url, const Value& parameters, ReplyListCut cut,
                               Success success, Failure failure, const std::string& method);

    // YES: the caller's success callback gets the reply. NO: an account alert is the only
    // outcome (codes 0 to 4 while no code-1 alert is up).
    bool checkResponseIsValid(const HttpReply& reply);

    // Multipart uploads with "token" and "auth"; their replies skip the envelope check.
    // Absent or empty file bytes send the form fields only.
    void uploadImageWithApi_data_fileKey_fileName_parameters_success_failure(
        const std::string& url, const Data& data, const std::string& fileKey, const std::string& fileName,
        const Value& parameters, Success success, Failure failure);
    void uploadImagesWithApi_imgs_parameters_success_failure(const std::string& url,
                                                             const std::vector<UploadImage>& imgs,
                                                             const Value& parameters, Success success,
                                                             Failure failure);

    // Downloads through the shared instance's client. cachePath is the success report; the
    // success argument is never called. Empty resume data means none. Subclasses replace
    // these with their own downloads.
    virtual void downLoadWithStrUrl_userInfo_parameters_progress_cachePath_success_failure_resumeData(
        const std::string& url, const Value& userInfo, const Value& parameters, ProgressBlock progress,
        CachePath cachePath, Success success, Failure failure, const Data& resumeData);
    virtual std::shared_ptr<HttpTask>
    downLoadWithStrUrl_userInfo_progress_cachePath_success_failure_resumeData(
        const std::string& url, const Value& userInfo, ProgressBlock progress, CachePath cachePath,
        Success success, Failure failure, const Data& resumeData);

  protected:
    // The handlers of a download: progress as given, the file path (a "file://" prefix taken
    // off) reported to cachePath, and failures to failure.
    static HttpClient::DownloadHandlers downloadHandlers(ProgressBlock progress, CachePath cachePath,
                                                         Failure failure);
    // The download step itself, on the given client: from the resume data when there are
    // some, else a GET of the address.
    static std::shared_ptr<HttpTask> downloadOnClient(HttpClient& client, const std::string& url,
                                                      ProgressBlock progress, CachePath cachePath,
                                                      Failure failure, const Data& resumeData);

  private:
    Value withTokenAndAuth(const Value& parameters) const;
    void sendRequest(const std::string& url, const Value& parameters, Success success, Failure failure,
                     const std::string& method, bool needAuthToken, ReplyListCut cut);
    void forcedLogout();
    void showLoginPrompt();

    mutable std::mutex mutex_;
    std::shared_ptr<HttpClient> serviceManager_;
};

}  // namespace parlivo
