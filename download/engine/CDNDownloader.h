#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/NetworkService.h"

namespace parlivo {

// Downloads the grammar library and the dictionary, each one zip file on the content server,
// on an HTTP client of its own that follows a few redirects on the same host, and installs the
// package in its cache folder (PackageUnpacker).
//
// From the moment the file has arrived, every download ends in exactly one success or one
// failure: the success once every entry is in place; otherwise NetworkServiceBooks::
// unpackError() (the folder or the copy failed, the archive would not open or extract), with
// the archive deleted. Transfer errors, cancellation and pauses included, reach the failure
// with the resume data in the error. Everything reaches the caller on the main thread.
class CDNDownloader : public NetworkService {
  public:
    using PackageProgress = std::function<void(const DownloadProgress& progress)>;
    using PackageSuccess = std::function<void(const std::string& message)>;
    using PackageFailure = std::function<void(const HttpError& error)>;

    static constexpr const char* kInstalledMessage = "下载并解压完成";

    static std::shared_ptr<CDNDownloader> sharedDownloader();

    CDNDownloader();

    // Type "0": the grammar library; any other number: the dictionary. Empty resume data
    // start from the beginning.
    static std::shared_ptr<HttpTask> downloadGrammarOrDictWithUrlStr_type_resumeData_progress_success_failure(
        const std::string& url, const std::string& type, const Data& resumeData, PackageProgress progress,
        PackageSuccess success, PackageFailure failure);

    // The transfer step on this downloader's own client.
    std::shared_ptr<HttpTask> downLoadWithStrUrl_userInfo_progress_cachePath_success_failure_resumeData(
        const std::string& url, const Value& userInfo, ProgressBlock progress, CachePath cachePath,
        Success success, Failure failure, const Data& resumeData) override;
};

}  // namespace parlivo
