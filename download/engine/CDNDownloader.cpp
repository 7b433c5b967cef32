/*
 * Fetches a package archive over a client of its own, moves it to the package's archive path and
 * hands it to PackageUnpacker. The transfer's cache-path callback does the installing, so the
 * outcome after arrival comes from there and not from a transfer success callback. Failures before
 * arrival take the separate failure callback.
 */
#include "download/engine/CDNDownloader.h"

#include <filesystem>

#include "download/engine/PackageUnpacker.h"
#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

constexpr double kRequestTimeoutSeconds = 10;

// Puts the downloaded file at the package's archive path (the client's file goes away once
// this returns, so it is taken over rather than copied); false when the folder cannot be made
// or the file cannot be placed.
bool placeArchive(const std::string& downloadedPath, PackageKind kind) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, and a folder that already
    // exists is no error.
    fs::create_directories(PackageUnpacker::folder(kind), error);
    if (error) {
        return false;
    }
    const std::string archive = PackageUnpacker::archivePath(kind);
    if (!fileio::moveFileReplacing(downloadedPath, archive)) {
        return true;
    }
    fs::remove(archive, error);
    return false;
}

}  // namespace

std::shared_ptr<CDNDownloader> CDNDownloader::sharedDownloader() {
    return SingleInstance<CDNDownloader>::get();
}

CDNDownloader::CDNDownloader() {
    HttpClientConfiguration configuration;
    configuration.timeoutSeconds = kRequestTimeoutSeconds;
    // No redirect hook: the client follows a few redirects, on the package's host.
    configuration.redirects = kSameHostRedirects;
    setServiceManager(std::make_shared<HttpClient>(configuration));
}

// The user info and the success callback are ignored: the end of a finished transfer is up to
// cachePath, which receives the downloaded file.
std::shared_ptr<HttpTask>
CDNDownloader::downLoadWithStrUrl_userInfo_progress_cachePath_success_failure_resumeData(
    const std::string& url, const Value&, ProgressBlock progress, CachePath cachePath, Success,
    Failure failure, const Data& resumeData) {
    return downloadOnClient(*serviceManager(), url, std::move(progress), std::move(cachePath),
                            std::move(failure), resumeData);
}

std::shared_ptr<HttpTask>
CDNDownloader::downloadGrammarOrDictWithUrlStr_type_resumeData_progress_success_failure(
    const std::string& url, const std::string& type, const Data& resumeData, PackageProgress progress,
    PackageSuccess success, PackageFailure failure) {
    // "0" picks the grammar library, and the kind then fixes both the folder and the archive path.
    const PackageKind kind = PackageUnpacker::kindOfType(type);
    auto onMain = [](auto work) { MainLoop::main().post(std::move(work)); };
    // success and failure are copied, not moved, because the transfer's failure callback below
    // needs failure too.
    auto install = [kind, success, failure, onMain](const std::string& path,
                                                    const std::shared_ptr<HttpTask>&) {
        // Turns the single unpacked flag into one of the two callbacks; either may be empty and is
        // then skipped.
        auto finished = [success, failure](bool installed) {
            if (installed && success) {
                success(kInstalledMessage);
            } else if (!installed && failure) {
                failure(NetworkServiceBooks::unpackError());
            }
        };
        if (!placeArchive(path, kind)) {
            // unpack() runs its callback on the main thread by itself; this early exit has to post
            // there to keep the same promise.
            onMain([finished] { finished(false); });
            return;
        }
        // If an unpack of this package is already running, the request joins it and finished gets
        // that unpack's result.
        PackageUnpacker::shared()->unpack(kind, finished);
    };
    // Success is passed as nullptr because install reports it, once the entries are in place.
    return sharedDownloader()->downLoadWithStrUrl_userInfo_progress_cachePath_success_failure_resumeData(
        url, Value(type),
        [progress = std::move(progress), onMain](const DownloadProgress& report) {
            if (progress) {
                // The report is captured by value, since the posted work runs after this callback
                // has returned.
                onMain([progress, report] { progress(report); });
            }
        },
        std::move(install), nullptr,
        [failure](const std::shared_ptr<HttpTask>&, const HttpError& error) {
            if (failure) {
                failure(error);
            }
        },
        resumeData);
}

}  // namespace parlivo
