/*
 * Checks the book and advert endpoints against a table of cases: the request that arrives at the
 * test server and the value handed to the caller's block. Success blocks receive many types, so
 * the describe overloads turn them into text, and a failure becomes text too; a case then needs
 * one expected string. endpointCases() builds the table, and the parameterised test registers the
 * reply, makes the call, waits, and compares outcome and parameters. A separate test covers
 * redirects that carry no address.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/ModelSlide.h"
#include "api/ModelSlideDetail.h"
#include "api/NetworkService.h"
#include "foundation/text/UtilMethod.h"
#include "library/BookStoreInfo.h"
#include "library/ModelBookInfo.h"
#include "library/ModelBookInfoDetail.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/servers/ApiTest.h"

namespace parlivo::testing {
namespace {

// What a success block received, as comparable text: models as their JSON dictionaries,
// "message <text>" for the server's message, "none" for nothing, "null" for no model.
std::string describe(const std::string& message);
// The overloads call one another for nested values, so they are declared before the first template
// body. For standard types, lookup at instantiation searches namespace std and the namespaces of
// the template arguments, not this one; an overload declared later would not be found.
std::string describe(const std::shared_ptr<BookStoreInfo>& category);
std::string describe(const std::vector<std::string>& names);
std::string describe(const std::map<std::string, NetworkServiceBooks::BookInfos>& booksByCategory);
template <class M>
std::string describe(const std::shared_ptr<M>& model);
template <class M>
std::string describe(const std::vector<std::shared_ptr<M>>& models);
template <class T>
std::string describe(const std::optional<T>& value);
template <class... T>
std::string describe(const std::variant<T...>& value);

// The prefix keeps a server message apart from the fixed words: the message "none" becomes
// "message none". An empty message leaves the prefix with its trailing space.
std::string describe(const std::string& message) {
    return "message " + message;
}

// A missing model becomes a default Value, so it keeps its place in a list instead of shifting the
// models after it.
template <class M>
Value modelValue(const std::shared_ptr<M>& model) {
    return model ? model->toDictionary() : Value();
}

template <class M>
Value modelsValue(const std::vector<std::shared_ptr<M>>& models) {
    Value list = Value::array();
    for (const auto& model : models) {
        list.push_back(modelValue(model));
    }
    return list;
}

// This overload wins over the shared_ptr template because it is not a template. It puts the books
// in explicitly, so a category without books shows an empty list.
std::string describe(const std::shared_ptr<BookStoreInfo>& category) {
    Value value = category->toDictionary();
    value["books"] = modelsValue(category->books());
    return value.dump();
}

// Sorted so that the order of the names is not part of the check: "MODULE 2" and "MODULE 1" give
// "[MODULE 1,MODULE 2]" whichever came first.
std::string describe(const std::vector<std::string>& names) {
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const auto& name : sorted) {
        text += (text.empty() ? "" : ",") + name;
    }
    return "[" + text + "]";
}

// The map iterates in key order, so the text does not depend on the order in which the categories
// arrived.
std::string describe(const std::map<std::string, NetworkServiceBooks::BookInfos>& booksByCategory) {
    Value value = Value::object();
    for (const auto& [category, books] : booksByCategory) {
        value[category] = modelsValue(books);
    }
    return value.dump();
}

template <class M>
std::string describe(const std::shared_ptr<M>& model) {
    return model ? model->toDictionary().dump() : "null";
}

// Keeps the order of the reply, unlike the overload for names, so a list that arrives reordered
// fails its case. An empty list gives "[]".
template <class M>
std::string describe(const std::vector<std::shared_ptr<M>>& models) {
    std::string text;
    for (const auto& model : models) {
        text += (text.empty() ? "" : ",") + describe(model);
    }
    return "[" + text + "]";
}

// An absent value is "none", while a value that holds a null model is "null". The cases rely on
// this difference: an incomplete slide voids the whole list and gives "none", an incomplete book
// detail gives "null".
template <class T>
std::string describe(const std::optional<T>& value) {
    return value ? describe(*value) : "none";
}

// Picks the overload by the alternative held at run time, so an endpoint that answers with either
// a list or a message needs no code of its own.
template <class... T>
std::string describe(const std::variant<T...>& value) {
    return std::visit([](const auto& alternative) { return describe(alternative); }, value);
}

using Report = std::function<void(const std::string& outcome)>;

// Both blocks of an endpoint report into one text; a failure as "failed <status>".
auto reporting(const Report& report) {
    // The block is generic, so it fits success blocks of different types. It keeps its own copy of
    // report because the reply may arrive after the endpoint call has returned.
    return [report](const auto& reply) { report(describe(reply)); };
}

ErrorBlock failureReporting(const Report& report) {
    return [report](const HttpError& error) { report("failed " + std::to_string(error.statusCode())); };
}

constexpr const char* kNow = "1772416800";  // the manual clock's start, in whole seconds
// Stands in the table for the device id, which the test body looks up and puts in before it
// compares.
constexpr const char* kDeviceMarker = "<device id>";
constexpr std::int32_t kSignedIn = 42;

// One row of the table. The call receives a Report and hands it to both blocks, so success and
// failure end in the same outcome text.
struct EndpointCase {
    std::string name;
    std::int32_t loginUserId;  // 0: nobody signed in
    std::function<void(const Report&)> call;
    std::string method;
    std::string path;
    // Everything that must arrive besides "auth" and "token" (API server) or "sign" (content
    // server, which gets neither of the other two).
    std::map<std::string, std::string> parameters;
    Reply reply;
    std::string outcome;
};

// The second slide has its id as text and its flag as a number. The expected outcome shows them
// converted, to 8 and false.
const Value kSlides = Value::parse(R"([
    {"slideInfoId": 7, "name": "春季", "picUrl": "http://img.example/7.png", "isClick": true},
    {"slideInfoId": "8", "name": "Summer", "picUrl": "slide_3.jpg", "isClick": 0}])");
// The numeric book id must come out as the text "101", and the unknown field "extra" must be
// dropped.
const Value kDetail = Value::parse(R"({"bookId": 101, "code": "7A1", "bookName": "英语 七年级",
    "publishingHouseName": "PH", "description": "d", "cover": "http://img.example/c.png", "size": "12.5M",
    "usableUnits": "MODULE 1,MODULE 2", "extra": "ignored"})");
// Its fields already have the types the model gives back, so its own dump serves as the expected
// text.
const Value kContentBook = Value::parse(R"({"id": 3, "eid": "7A1", "name": "Book", "image_url": "u",
    "category": "1l", "volumn_names": "上册", "version": "2", "position": 1})");

// Takes the dictionary by value, so the shared constants keep the field for the other cases.
Value without(Value dictionary, const char* key) {
    dictionary.erase(key);
    return dictionary;
}

// Builds the table in three steps: reply data, calls and parameters used by more than one case,
// then the rows. Rows that share a call differ in login or reply, which shows what alone causes
// the different outcome.
std::vector<EndpointCase> endpointCases() {
    using Advertise = NetworkServiceAdvertise;
    using Books = NetworkServiceBooks;
    // Tests the tolerant catalogue: the code 8 becomes "8", a null cover is left out, a category
    // without books stays with an empty list, and the plain string is skipped.
    const Value categories = Value::parse(R"([
        {"category": "jh", "books": [{"bookName": "A", "code": "7A1", "cover": "c1"},
                                     {"bookName": "B", "code": 8, "cover": null}]},
        {"category": "1l"},
        "not a category"])");
    // A category whose book lacks a field is left out, and so is one without books.
    Value contentBooks = Value::array();
    // The one entry that must survive. The three after it are dropped: a plain string, a category
    // whose book has no version, and a category with no books.
    contentBooks.push_back(Value{{"category", "1l"}, {"books", Value::array({kContentBook})}});
    contentBooks.push_back("not a category");
    contentBooks.push_back(
        Value{{"category", "3l"}, {"books", Value::array({without(kContentBook, "version")})}});
    contentBooks.push_back(Value{{"category", "jh"}, {"books", Value::array()}});
    const std::string bookJson = kContentBook.dump();
    // The two prefixes stand for two servers. The test body tells them apart by the path and
    // expects a signature for one, auth and token for the other.
    const std::string api = "/api/v3/";
    const std::string content = "/api/v1/books";
    // The calls and parameters that several cases share.
    const auto advertList = [](const Report& r) {
        Advertise::requestMainAdvertiseWithSuccess_failure(reporting(r), failureReporting(r));
    };
    const auto advertDetail = [](const Report& r) {
        // The slide id 7 is a number here and must arrive as the text "7".
        Advertise::requestMainAdvertiseDetailWithSlideId_success_failure(7, reporting(r),
                                                                         failureReporting(r));
    };
    const auto catalogueOfTheLoginUser = [](const Report& r) {
        // User 0 asks for the login user: with 42 signed in the request carries "42", with nobody
        // signed in it carries "0".
        Books::requestBookGetAllOnlineBooksWithUser_success_failure(0, reporting(r), failureReporting(r));
    };
    const auto bookPackageAddress = [](const Report& r) {
        Books::requestBookGetBookMetaDataWithBookId_withMode_success_failure("7A1", "all", reporting(r),
                                                                             failureReporting(r));
    };
    const auto downloadableModules = [](const Report& r) {
        Books::requestBookGetDownloadableModuleUnitBookEid_success_failure("7A1", reporting(r),
                                                                           failureReporting(r));
    };
    const auto managerBookAddress = [](const Report& r) {
        // Mode 1 goes out as "all" for a signed-in user, together with the user and device
        // parameters. Signed out, the same call must send "preview" and none of those extras.
        NetworkService::sharedNetworkService()->requestGetBookMetaDataWithEid_withMode_success_failure(
            "7A1", 1, reporting(r), failureReporting(r));
    };
    const auto managerModuleAddress = [](const Report& r) {
        NetworkService::sharedNetworkService()->requestGetBookUnitMetaDataWithEid_moduleName_success_failure(
            "7A1", "MODULE 2", reporting(r), failureReporting(r));
    };
    const std::string advertListPath = api + "slideInfo/getSlideInfoList.do";
    const std::string advertDetailPath = api + "slideInfo/getSlideInfoDetails.do";
    const std::string cataloguePath = api + "book/getPurchaseBooKByUser.do";
    const std::string detailPath = api + "book/getBookDetails.do";
    // This request carries no user parameter, whereas the module address below needs "user_eid".
    const std::map<std::string, std::string> bookPackageParameters{
        {"app_id", "ios"}, {"timestamp", kNow}, {"id", "7A1"}, {"mode", "all"}};
    const std::map<std::string, std::string> downloadableParameters{{"app_id", "ios"}, {"ids", "7A1"}};
    const std::map<std::string, std::string> managerModuleParameters{
        {"app_id", "ios"}, {"timestamp", kNow}, {"id", "7A1"}, {"name", "MODULE 2"}, {"user_eid", "42"}};
    // The advert rows separate four answers that are easily confused: a full list, an empty list
    // ("[]"), a list with one incomplete slide ("none"), and a refusal, which passes on the
    // server's message.
    return {
        {"AdvertListInReplyOrder",
         0,
         advertList,
         "POST",
         advertListPath,
         {},
         Reply::envelope(true, kSlides),
         R"([{"slideInfoId":7,"name":"春季","picUrl":"http://img.example/7.png","isClick":true},)"
         R"({"slideInfoId":8,"name":"Summer","picUrl":"slide_3.jpg","isClick":false}])"},
        {"AdvertListEmpty",
         0,
         advertList,
         "POST",
         advertListPath,
         {},
         Reply::envelope(true, Value::array()),
         "[]"},
        {"AdvertListWithIncompleteSlide",
         0,
         advertList,
         "POST",
         advertListPath,
         {},
         Reply::envelope(true, {kSlides[0], without(kSlides[1], "picUrl")}),
         "none"},
        {"AdvertListRefused",
         0,
         advertList,
         "POST",
         advertListPath,
         {},
         Reply::envelope(false, "暂无广告"),
         "message 暂无广告"},
        {"AdvertDetail",
         0,
         advertDetail,
         "POST",
         advertDetailPath,
         {{"slideInfoId", "7"}},
         Reply::envelope(true, {{"name", "春季"}, {"picUrl", "p"}, {"content", "<p>c</p>"}}),
         R"({"name":"春季","picUrl":"p","content":"<p>c</p>"})"},
        {"AdvertDetailLackingAField",
         0,
         advertDetail,
         "POST",
         advertDetailPath,
         {{"slideInfoId", "7"}},
         Reply::envelope(true, {{"name", "春季"}, {"picUrl", "p"}}),
         "null"},
        {"CatalogueOfTheLoginUser",
         kSignedIn,
         catalogueOfTheLoginUser,
         "GET",
         cataloguePath,
         {{"userId", "42"}},
         Reply::envelope(true, categories),
         R"([{"category":"jh","books":[{"code":"7A1","bookName":"A","cover":"c1"},{"code":"8","bookName":"B"}]},)"
         R"({"category":"1l","books":[]}])"},
        {"CatalogueSignedOutAndRefused",
         0,
         catalogueOfTheLoginUser,
         "GET",
         cataloguePath,
         {{"userId", "0"}},
         Reply::envelope(false, "no"),
         "none"},
        {"CatalogueOfAGivenUser",
         kSignedIn,
         [](const Report& r) {
             // User 42 is signed in, but the explicit user 5 must be the one sent.
             Books::requestBookGetAllOnlineBooksWithUser_success_failure(5, reporting(r),
                                                                         failureReporting(r));
         },
         "GET",
         cataloguePath,
         {{"userId", "5"}},
         Reply::envelope(true, Value::array()),
         "[]"},
        {"BookDetailWithoutBlankCode",
         0,
         [](const Report& r) {
             // A code made of whitespace counts as missing, so user and book id are the only
             // parameters expected besides the common ones.
             Books::requestBookDetailInfoWithUserId_withBookId_withCode_withSuccess_failure(
                 42, "101", " \n", reporting(r), failureReporting(r));
         },
         "GET",
         detailPath,
         {{"userId", "42"}, {"bookId", "101"}},
         Reply::envelope(true, kDetail),
         R"({"bookId":"101","code":"7A1","bookName":"英语 七年级","publishingHouseName":"PH","description":"d",)"
         R"("cover":"http://img.example/c.png","size":"12.5M","usableUnits":"MODULE 1,MODULE 2"})"},
        {"BookDetailByCodeRefused",
         0,
         [](const Report& r) {
             // User 0 and the empty book id are both left out, so the code travels alone. The
             // refusal must pass on the server's text.
             Books::requestBookDetailInfoWithUserId_withBookId_withCode_withSuccess_failure(
                 0, "", "7A1", reporting(r), failureReporting(r));
         },
         "GET",
         detailPath,
         {{"code", "7A1"}},
         Reply::envelope(false, "书本不存在"),
         "message 书本不存在"},
        {"BookDetailLackingAField",
         0,
         [](const Report& r) {
             // One missing field makes the model null. That is still reported through the success
             // block, as "null", not as a failure.
             Books::requestBookDetailInfoWithUserId_withBookId_withCode_withSuccess_failure(
                 0, "101", "", reporting(r), failureReporting(r));
         },
         "GET",
         detailPath,
         {{"bookId", "101"}},
         Reply::envelope(true, without(kDetail, "usableUnits")),
         "null"},
        {"ContentBookList",
         0,
         [](const Report& r) {
             // Expects just the category "1l" with its one complete book from the mixed list
             // above.
             Books::requestBookGetAllBooksWithSuccess_failure(reporting(r), failureReporting(r));
         },
         "GET",
         content,
         {{"app_id", "ios"}, {"timestamp", kNow}},
         Reply::json(contentBooks),
         R"({"1l":[)" + bookJson + R"(]})"},
        {"BookPackageAddress", 0, bookPackageAddress, "GET", content + "/7A1/meta", bookPackageParameters,
         Reply::redirect("http://cdn.example/7A1.zip?k=1"), "message http://cdn.example/7A1.zip?k=1"},
        {"BookPackageAddressOfAnIdWithASpace",
         0,
         [](const Report& r) {
             // The id appears in the path and again as a parameter. In both places the server must
             // see the space itself once the request is decoded.
             Books::requestBookGetBookMetaDataWithBookId_withMode_success_failure(
                 "7A 1", "preview", reporting(r), failureReporting(r));
         },
         "GET",
         content + "/7A 1/meta",
         {{"app_id", "ios"}, {"timestamp", kNow}, {"id", "7A 1"}, {"mode", "preview"}},
         Reply::redirect("http://cdn.example/p.zip"),
         "message http://cdn.example/p.zip"},
        {"BookPackageAddressNotARedirect", 0, bookPackageAddress, "GET", content + "/7A1/meta",
         bookPackageParameters, Reply::json(Value::object()), "none"},
        {"BookPackageAddressClockRefused", 0, bookPackageAddress, "GET", content + "/7A1/meta",
         bookPackageParameters, Reply::withStatus(440), "failed 440"},
        {"ModulePackageAddressSignedOut",
         0,
         [](const Report& r) {
             // Signed out, the user is still sent, as "0", unlike in the manager's book address,
             // which leaves the parameter out.
             Books::requestBookGetModuleUnitMetaDataWithBookId_withModuleName_success_failure(
                 "7A1", "MODULE 1", reporting(r), failureReporting(r));
         },
         "GET",
         content + "/7A1/module_data",
         {{"app_id", "ios"}, {"timestamp", kNow}, {"id", "7A1"}, {"name", "MODULE 1"}, {"user_eid", "0"}},
         Reply::redirect("http://cdn.example/m1.zip"),
         "message http://cdn.example/m1.zip"},
        {"DownloadableModules", 0, downloadableModules, "GET", content + "/module_version",
         downloadableParameters,
         Reply::json(
             Value::parse(R"([{"versions": {"MODULE 2": "3", "MODULE 1": "1"}}, {"versions": {"X": 1}}])")),
         "[MODULE 1,MODULE 2]"},
        {"DownloadableModulesWithoutVersions", 0, downloadableModules, "GET", content + "/module_version",
         downloadableParameters, Reply::json(Value::parse(R"([{"versions": ["MODULE 1"]}])")), "none"},
        {"DownloadableModulesOfAnEmptyList", 0, downloadableModules, "GET", content + "/module_version",
         downloadableParameters, Reply::json(Value::array()), "none"},
        {"ManagerBookAddressSignedIn",
         kSignedIn,
         managerBookAddress,
         "GET",
         content + "/7A1/meta",
         {{"app_id", "ios"},
          {"timestamp", kNow},
          {"id", "7A1"},
          {"mode", "all"},
          {"user_eid", "42"},
          {"device_type", "mobile"},
          {"device", kDeviceMarker}},
         Reply::redirect("http://cdn.example/7A1.zip"),
         "message http://cdn.example/7A1.zip"},
        {"ManagerBookAddressSignedOutIsAlwaysPreview",
         0,
         managerBookAddress,
         "GET",
         content + "/7A1/meta",
         {{"app_id", "ios"}, {"timestamp", kNow}, {"id", "7A1"}, {"mode", "preview"}},
         Reply::redirect("http://cdn.example/7A1.zip"),
         "message http://cdn.example/7A1.zip"},
        {"ManagerModuleAddress", kSignedIn, managerModuleAddress, "GET", content + "/7A1/module_data",
         managerModuleParameters, Reply::redirect("http://cdn.example/m2.zip"),
         "message http://cdn.example/m2.zip"},
        {"ManagerModuleAddressOfTextNull", kSignedIn, managerModuleAddress, "GET",
         content + "/7A1/module_data", managerModuleParameters, Reply::redirect("null"), "none"},
    };
}

// Turns the parameters into a plain map for comparison. A name sent twice would disappear in that
// step, so it is reported here as a failure and the first value is kept.
std::map<std::string, std::string> asMap(const std::multimap<std::string, std::string>& pairs) {
    std::map<std::string, std::string> map;
    for (const auto& [name, value] : pairs) {
        EXPECT_TRUE(map.emplace(name, value).second) << name << " was sent twice";
    }
    return map;
}

class BookAndAdvertEndpointsTest : public ApiTest, public ::testing::WithParamInterface<EndpointCase> {};

// The reply must be registered before the call and the login set before both, since the login
// decides which parameters are sent.
TEST_P(BookAndAdvertEndpointsTest, SendsItsRequestAndReportsTheReply) {
    const EndpointCase& endpoint = GetParam();
    if (endpoint.loginUserId != 0) {
        signInLocally(endpoint.loginUserId);
    }
    server.on(endpoint.method, endpoint.path, endpoint.reply);

    std::vector<std::string> outcomes;
    endpoint.call([&outcomes](const std::string& outcome) { outcomes.push_back(outcome); });
    ASSERT_TRUE(eventually([&] { return !outcomes.empty(); }));
    // Waiting on after the first outcome gives a second one time to arrive; the comparison below
    // then fails if both blocks ran or one ran twice.
    waitForIdle();
    EXPECT_EQ(outcomes, std::vector<std::string>{endpoint.outcome});

    const auto request = server.lastRequest(endpoint.path);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, endpoint.method);
    // GET parameters travel in the query, POST parameters in the form body.
    auto sent = asMap(endpoint.method == "GET" ? request->query : request->form);
    auto expected = endpoint.parameters;
    // The marker is swapped for the real id on a copy of the parameters, so the table entry stays
    // as it is.
    if (expected.count("device")) {
        expected["device"] = UtilMethod::deviceUUId();
    }
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    const bool toContentServer = endpoint.path.rfind("/api/v1/", 0) == 0;
    if (toContentServer) {
        ASSERT_TRUE(sent.count("sign"));
        // The signature is taken out first because it does not cover itself. Signing what is left
        // again must give the same value, which shows that the signature covers the parameters as
        // they arrived.
        const std::string signature = sent["sign"];
        sent.erase("sign");
        Value unsigned_ = Value::object();
        for (const auto& [name, value] : sent) {
            unsigned_[name] = value;
        }
        EXPECT_EQ(signature, signRequestParameters(unsigned_)["sign"]);
    } else {
        EXPECT_EQ(sent["auth"], kTestAccessValue);
        sent.erase("auth");
        // The token is expected exactly when a user is signed in. Its presence is checked, not its
        // value; then it is removed like auth, so that just the endpoint's own parameters remain.
        EXPECT_EQ(sent.count("token"), endpoint.loginUserId != 0 ? 1u : 0u);
        sent.erase("token");
    }
    // Equality works in both directions: a missing parameter fails, and so does one that the case
    // does not list.
    EXPECT_EQ(sent, expected);
}

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Endpoints, BookAndAdvertEndpointsTest, ::testing::ValuesIn(endpointCases()),
                         [](const auto& info) { return info.param.name; });

using PackageAddressTest = ApiTest;

// The content server may answer an address request with a redirect that names no package:
// that is an answer without an address, never a failure.
TEST_F(PackageAddressTest, ARedirectWithoutLocationAnswersNoAddress) {
    using Books = NetworkServiceBooks;
    // A smaller form of the table row: these requests are checked for their outcome alone, since
    // the cases above already cover the parameters.
    struct AddressRequest {
        std::string name;
        std::string path;
        std::function<void(const Report&)> call;
        std::string outcome;
    };
    // Three of the calls report an empty address, seen as "message " with nothing after it. The
    // download module call reports no value at all, seen as "none", so its callers must handle an
    // absent address instead of an empty one.
    const std::vector<AddressRequest> requests{
        {"book meta", "/api/v1/books/7A1/meta",
         [](const Report& r) {
             Books::requestBookGetBookMetaDataWithBookId_withMode_success_failure("7A1", "all", reporting(r),
                                                                                  failureReporting(r));
         },
         "message "},
        {"book module_data", "/api/v1/books/7A1/module_data",
         [](const Report& r) {
             Books::requestBookGetModuleUnitMetaDataWithBookId_withModuleName_success_failure(
                 "7A1", "MODULE 1", reporting(r), failureReporting(r));
         },
         "message "},
        {"download meta", "/api/v1/books/7A1/meta",
         [](const Report& r) {
             NetworkService::sharedNetworkService()->requestGetBookMetaDataWithEid_withMode_success_failure(
                 "7A1", 1, reporting(r), failureReporting(r));
         },
         "message "},
        {"download module_data", "/api/v1/books/7A1/module_data",
         [](const Report& r) {
             NetworkService::sharedNetworkService()
                 ->requestGetBookUnitMetaDataWithEid_moduleName_success_failure(
                     "7A1", "MODULE 1", reporting(r), failureReporting(r));
         },
         "none"},
    };
    // Runs the four requests under three redirect codes, twelve combinations in all, to show that
    // the outcome does not depend on the code.
    for (const int status : {301, 302, 307}) {
        for (const auto& request : requests) {
            SCOPED_TRACE(request.name + " answered " + std::to_string(status));
            // Gives the status and a body but no address to go to. It is registered anew in each
            // round, because the status changes and two of the requests share each path.
            server.on("GET", request.path, Reply::withStatus(status, "moved"));
            // A fresh list for each request, so an outcome from the round before cannot end the
            // wait early.
            std::vector<std::string> outcomes;
            request.call([&outcomes](const std::string& outcome) { outcomes.push_back(outcome); });
            ASSERT_TRUE(eventually([&] { return !outcomes.empty(); }));
            waitForIdle();
            EXPECT_EQ(outcomes, std::vector<std::string>{request.outcome});
        }
    }
}

}  // namespace
}  // namespace parlivo::testing
