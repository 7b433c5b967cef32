#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiCallbacks.h"
#include "platform/core/Value.h"

namespace parlivo {

class BookStoreInfo;
class HttpTask;
class ModelBookInfo;
class ModelBookInfoDetail;

// The book catalogue and book details from the API server (GET); from the content server
// (signed GET) its book list, the modules of a book that have packages, and the addresses of
// book and module packages; and the download of a package into the book's folder. Request
// blocks run on the main thread.
class NetworkServiceBooks {
  public:
    using Categories = std::vector<std::shared_ptr<BookStoreInfo>>;
    // The categories in reply order; none when the server refused.
    using CategoriesSuccess = std::function<void(const std::optional<Categories>& categories)>;
    using BookInfos = std::vector<std::shared_ptr<ModelBookInfo>>;
    // The books of each category that has any (a category without books is left out); none
    // when the reply is not a list.
    using BooksByCategorySuccess =
        std::function<void(const std::optional<std::map<std::string, BookInfos>>& booksByCategory)>;
    // The module names (in no fixed order); none when the reply has no versions.
    using ModuleNamesSuccess = std::function<void(const std::optional<std::vector<std::string>>& names)>;
    // Gets kPackageReadyText once a downloaded package is in place.
    using PackageReadySuccess = std::function<void(const std::string& text)>;

    // The failure of a package that downloaded but cannot be put in place, and of a book id
    // or module name that cannot name a folder; its description is "解压失败".
    static constexpr const char* kUnpackErrorDomain = "com.qvd.Parlivo";
    static constexpr int kUnpackErrorCode = 101;
    static HttpError unpackError();
    // What the success block of a package download gets.
    static constexpr const char* kPackageReadyText = "下载并解压完成";

    // "book/getPurchaseBooKByUser.do" with "userId": the argument, or the login user's id
    // (0 when signed out) when it is 0.
    static void requestBookGetAllOnlineBooksWithUser_success_failure(std::int32_t userId,
                                                                     CategoriesSuccess success,
                                                                     ErrorBlock failure);
    // "book/getBookDetails.do" with "userId" when above 0, "bookId" and "code" when not blank.
    static void requestBookDetailInfoWithUserId_withBookId_withCode_withSuccess_failure(
        std::int32_t userId, const std::string& bookId, const std::string& code,
        ModelSuccess<ModelBookInfoDetail> success, ErrorBlock failure);
    // The content server's book list ("api/v1/books").
    static void requestBookGetAllBooksWithSuccess_failure(BooksByCategorySuccess success, ErrorBlock failure);
    // A whole-book package address ("api/v1/books/<bookId>/meta"); `mode` is "all" or
    // "preview". The success gets the redirect's "Location" (the empty text when it has none),
    // none when the reply is not a redirect. A failure's status 440 means the device clock was
    // refused.
    static void requestBookGetBookMetaDataWithBookId_withMode_success_failure(const std::string& bookId,
                                                                              const std::string& mode,
                                                                              LocationSuccess success,
                                                                              ErrorBlock failure);
    // A module package address ("api/v1/books/<bookId>/module_data"), for the login user; the
    // success gets the "Location" as for a whole book.
    static void requestBookGetModuleUnitMetaDataWithBookId_withModuleName_success_failure(
        const std::string& bookId, const std::string& moduleName, LocationSuccess success,
        ErrorBlock failure);
    // The modules of the book that have packages ("api/v1/books/module_version").
    static void requestBookGetDownloadableModuleUnitBookEid_success_failure(const std::string& bookEid,
                                                                            ModuleNamesSuccess success,
                                                                            ErrorBlock failure);

    // Downloads a whole book (from the address, or continuing from resume data) and puts it
    // in place of the book's folder (BookPackageInstaller::installBook). Exactly one block
    // runs: the failure with the transfer's error on the main thread (its resume data
    // continues an interrupted transfer); or, on the transfer queue, the success with
    // kPackageReadyText once the book is in place, or the failure with unpackError(). A book
    // id that cannot name a folder fails with unpackError() on the main thread, and nothing
    // is downloaded. Progress runs on the transfer queue.
    static void downLoadBookWithLocation_bookId_parameters_resumeData_progress_success_failure(
        const std::string& location, const std::string& bookId, const Value& parameters,
        const Data& resumeData, ProgressBlock progress, PackageReadySuccess success, ErrorBlock failure);
    // Downloads a module package into the book's folder (BookPackageInstaller::installModule);
    // `parameters` is the module name (a text). The blocks run as for a whole book. Answers
    // the transfer, which the caller may pause; none when the book id or module name was
    // refused.
    static std::shared_ptr<HttpTask>
    downLoadBookModuleUnitWithLocation_bookId_parameters_resumeData_progress_success_failure(
        const std::string& location, const std::string& bookId, const Value& parameters,
        const Data& resumeData, ProgressBlock progress, PackageReadySuccess success, ErrorBlock failure);

  protected:
    ~NetworkServiceBooks() = default;
};

}  // namespace parlivo
