/*
 * Fetches the book catalogue, book details, module names and package addresses, and downloads and
 * installs the packages. Catalogue and details go through apirequest, the other lists through
 * signed content-server requests. Getting a package takes two calls: a metadata request yields its
 * location, which the caller then passes to a download method. The downloads run on the shared
 * NetworkService, whose finished-file callback is used here to install the package and report the
 * result.
 */
#include "api/NetworkServiceBooks.h"

#include "api/ApiRequest.h"
#include "api/ContentServerRequest.h"
#include "api/EndpointPaths.h"
#include "api/NetworkService.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ServerSettings.h"
#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"
#include "library/BookFolder.h"
#include "library/BookPackageInstaller.h"
#include "library/BookStoreInfo.h"
#include "library/ModelBookInfo.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Text.h"

namespace parlivo {

namespace {

// A download refused before it starts reports like a transfer failure: on the main thread,
// after the call has returned.
void refuseDownload(const ErrorBlock& failure) {
    // The block is copied into the posted task, since the caller's reference may be gone by the
    // time the main loop runs it.
    if (failure) {
        MainLoop::main().post([failure] { failure(NetworkServiceBooks::unpackError()); });
    }
}

// Adapts an ErrorBlock to the client's failure signature by dropping the task, and tolerates an
// empty block.
NetworkService::Failure forwardFailure(ErrorBlock failure) {
    return [failure = std::move(failure)](const std::shared_ptr<HttpTask>&, const HttpError& error) {
        if (failure) {
            failure(error);
        }
    };
}

// Reports what installing the downloaded package came to: one success or one failure.
template <class Install>
NetworkService::CachePath installStep(Install install, NetworkServiceBooks::PackageReadySuccess success,
                                      ErrorBlock failure) {
    // The install runs inside the callback, because the file must be used before the callback
    // returns. Both blocks are then called on that same thread, without a hop to the main loop.
    return [install = std::move(install), success = std::move(success), failure = std::move(failure)](
               const std::string& path, const std::shared_ptr<HttpTask>&) {
        if (install(path)) {
            if (success) {
                success(NetworkServiceBooks::kPackageReadyText);
            }
        } else if (failure) {
            failure(NetworkServiceBooks::unpackError());
        }
    };
}

}  // namespace

// The one error for a download refused before it starts and for a package that fails to install,
// so a caller cannot tell the two apart by it. The description says that unpacking failed.
HttpError NetworkServiceBooks::unpackError() {
    HttpError error;
    error.domain = kUnpackErrorDomain;
    error.code = kUnpackErrorCode;
    error.description = "解压失败";
    return error;
}

void NetworkServiceBooks::requestBookGetAllOnlineBooksWithUser_success_failure(std::int32_t userId,
                                                                               CategoriesSuccess success,
                                                                               ErrorBlock failure) {
    // Only 0 stands for the signed-in user: with login user 42, an id of 0 sends 42 and an id of 7
    // sends 7.
    const Value parameters{{"userId", userId != 0 ? userId : ConfigGlobal::loginUserId()}};
    apirequest::send(
        endpoint::kCatalogue, parameters, "GET",
        [success = std::move(success)](const Value& reply) {
            if (!success) {
                return;
            }
            // A refused reply gives no list at all, which keeps it distinct from an accepted reply
            // with an empty one.
            if (!ReplyEnvelope::succeededAsInteger(reply)) {
                success(std::nullopt);
                return;
            }
            Categories categories;
            const Value data = reply.value("data", Value());
            // When "data" is not a list, the loop runs over an empty array and the caller gets
            // zero categories. Elements that are not objects are skipped without failing the rest.
            for (const auto& element : data.is_array() ? data : Value::array()) {
                if (element.is_object()) {
                    categories.push_back(BookStoreInfo::initBookStoreInfoWithDictionary(element));
                }
            }
            success(categories);
        },
        std::move(failure));
}

void NetworkServiceBooks::requestBookDetailInfoWithUserId_withBookId_withCode_withSuccess_failure(
    std::int32_t userId, const std::string& bookId, const std::string& code,
    ModelSuccess<ModelBookInfoDetail> success, ErrorBlock failure) {
    // Each key is left out when its value is missing, instead of being sent empty. A userId of 0,
    // a bookId of "15" and a blank code send "bookId" alone; unlike in the catalogue request, 0 is
    // not replaced by the login user.
    Value parameters = Value::object();
    if (userId > 0) {
        parameters["userId"] = userId;
    }
    if (!text::isBlank(bookId)) {
        parameters["bookId"] = bookId;
    }
    if (!text::isBlank(code)) {
        parameters["code"] = code;
    }
    apirequest::send(
        endpoint::kBookDetails, parameters, "GET",
        [success = std::move(success)](const Value& reply) {
            if (success) {
                success(apirequest::modelOrMessage<ModelBookInfoDetail>(reply));
            }
        },
        std::move(failure));
}

void NetworkServiceBooks::requestBookGetAllBooksWithSuccess_failure(BooksByCategorySuccess success,
                                                                    ErrorBlock failure) {
    contentserver::getSigned(
        ServerSettings::contentUrl(endpoint::kBooks), contentserver::timedParameters(),
        [success = std::move(success)](const HttpReply& reply) {
            if (!success) {
                return;
            }
            // This reply is read as a bare list, with no envelope around it; anything else gives
            // none.
            const Value* list = std::get_if<Value>(&reply);
            if (!list || !list->is_array()) {
                success(std::nullopt);
                return;
            }
            std::map<std::string, BookInfos> booksByCategory;
            for (const auto& entry : *list) {
                if (!entry.is_object()) {
                    continue;
                }
                auto books = ModelBookInfo::arrayFromDictionaries(entry.value("books", Value()));
                // A category whose books cannot be converted, or which has none, gets no entry in
                // the map.
                if (books && !books->empty()) {
                    // If two entries carry the same category, the later one replaces the earlier
                    // one's books; they are not merged.
                    booksByCategory[NSDictionarysafeObjectForKeyValue::safeObjectForKey(entry, "category")] =
                        std::move(*books);
                }
            }
            success(booksByCategory);
        },
        std::move(failure));
}

void NetworkServiceBooks::requestBookGetBookMetaDataWithBookId_withMode_success_failure(
    const std::string& bookId, const std::string& mode, LocationSuccess success, ErrorBlock failure) {
    // Adds the book and the mode to the timed parameters. The id is used twice, in the resource
    // address and as "id".
    Value parameters = contentserver::timedParameters();
    parameters["id"] = bookId;
    parameters["mode"] = mode;
    contentserver::requestPackageLocation(contentserver::bookResourceUrl(bookId, endpoint::kBookMetaResource),
                                          parameters, std::move(success), std::move(failure));
}

void NetworkServiceBooks::requestBookGetModuleUnitMetaDataWithBookId_withModuleName_success_failure(
    const std::string& bookId, const std::string& moduleName, LocationSuccess success, ErrorBlock failure) {
    contentserver::requestPackageLocation(
        contentserver::bookResourceUrl(bookId, endpoint::kModuleDataResource),
        contentserver::moduleDataParameters(bookId, moduleName), std::move(success), std::move(failure));
}

void NetworkServiceBooks::requestBookGetDownloadableModuleUnitBookEid_success_failure(
    const std::string& bookEid, ModuleNamesSuccess success, ErrorBlock failure) {
    contentserver::getSigned(
        ServerSettings::contentUrl(endpoint::kModuleVersions), Value{{"app_id", "ios"}, {"ids", bookEid}},
        [success = std::move(success)](const HttpReply& reply) {
            if (!success) {
                return;
            }
            const Value* list = std::get_if<Value>(&reply);
            // Points into the reply, so it is valid only within this callback. It stays null for
            // an empty list, a first element that is not an object, or "versions" that are missing
            // or not an object.
            const Value* versions = nullptr;
            if (list && list->is_array() && !list->empty() && list->front().is_object()) {
                const auto found = list->front().find("versions");
                versions = found != list->front().end() && found->is_object() ? &*found : nullptr;
            }
            if (!versions) {
                success(std::nullopt);
                return;
            }
            std::vector<std::string> names;
            // Only the keys are kept: [{"versions": {"U1": 3, "U2": 1}}] yields "U1" and "U2". An
            // empty "versions" object yields an empty list, not none.
            for (const auto& [name, version] : versions->items()) {
                names.push_back(name);
            }
            success(names);
        },
        std::move(failure));
}

void NetworkServiceBooks::downLoadBookWithLocation_bookId_parameters_resumeData_progress_success_failure(
    const std::string& location, const std::string& bookId, const Value& parameters, const Data& resumeData,
    ProgressBlock progress, PackageReadySuccess success, ErrorBlock failure) {
    // Tested before the transfer starts, so an unfit id costs no download and still reaches the
    // failure block.
    if (!bookfolder::isSafePathComponent(bookId)) {
        refuseDownload(failure);
        return;
    }
    // The id is captured by value, because the install runs long after this method has returned.
    auto install = [bookId](const std::string& path) {
        return BookPackageInstaller::installBook(path, bookId);
    };
    // installStep serves as cachePath and so reports success, which is why the success argument is
    // null. failure is copied, not moved, since both the install step and the transfer need it.
    NetworkService::sharedNetworkService()
        ->downLoadWithStrUrl_userInfo_parameters_progress_cachePath_success_failure_resumeData(
            location, Value(bookId), parameters, std::move(progress),
            installStep(install, std::move(success), failure), nullptr, forwardFailure(failure), resumeData);
}

std::shared_ptr<HttpTask>
NetworkServiceBooks::downLoadBookModuleUnitWithLocation_bookId_parameters_resumeData_progress_success_failure(
    const std::string& location, const std::string& bookId, const Value& parameters, const Data& resumeData,
    ProgressBlock progress, PackageReadySuccess success, ErrorBlock failure) {
    // The module name travels as parameters itself, when that is a string. Any other value means
    // no name, which installModule receives as an empty optional.
    const auto moduleName =
        parameters.is_string() ? std::optional(parameters.get<std::string>()) : std::nullopt;
    // A missing module name is accepted; only a name that is present has to pass the same test as
    // the book id.
    if (!bookfolder::isSafePathComponent(bookId) ||
        (moduleName && !bookfolder::isSafePathComponent(*moduleName))) {
        refuseDownload(failure);
        // The null task tells the caller at once that nothing was started; the failure block
        // follows later from the main loop.
        return nullptr;
    }
    auto install = [bookId, moduleName](const std::string& path) {
        return BookPackageInstaller::installModule(path, bookId, moduleName);
    };
    // Uses the variant that returns the task, so the caller has a handle on the running download.
    return NetworkService::sharedNetworkService()
        ->downLoadWithStrUrl_userInfo_progress_cachePath_success_failure_resumeData(
            location, Value(bookId), std::move(progress), installStep(install, std::move(success), failure),
            nullptr, forwardFailure(failure), resumeData);
}

}  // namespace parlivo
