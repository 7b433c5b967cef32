/*
 * Builds the parameters of the class, notice and learning record requests, posts them and turns
 * the replies into models or messages. Each public request starts from the login user's id, adds
 * its own keys through the small put helpers, and goes out through postApi, or through
 * uploadClassForm when a cover picture travels along. The reply comes back to a handler made
 * beforehand, which tests for refusal first and only then reads "data", so a caller's success
 * block receives either the result or the server's message. Nothing is kept between calls; the
 * login user and the local records are read when a request is made.
 */
#include "api/NetworkServiceClass.h"

#include "api/ApiRequest.h"
#include "api/EndpointPaths.h"
#include "api/NetworkService.h"
#include "api/ReplyEnvelope.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/ServerSettings.h"
#include "platform/core/JsonWriter.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "records/LocalLearningRecordDao.h"
#include "records/ModelClass.h"
#include "records/ModelClassList.h"
#include "records/ModelLearningRecords.h"
#include "records/ModelListOfData.h"
#include "records/ModelNoticeList.h"
#include "records/PagedReply.h"

namespace parlivo {

namespace {

// Every request starts with the login user's id.
Value withUserId() {
    return Value{{"userId", ConfigGlobal::loginUserId()}};
}

// A blank text leaves the key out altogether instead of sending an empty value. The blank test
// only decides whether to send: " Li " goes out with its spaces.
void putWhenGiven(Value& parameters, const char* key, const std::string& value) {
    if (!text::isBlank(value)) {
        parameters[key] = value;
    }
}

// 0 stands for "not given" here, so a key for which 0 is a real value must be set directly.
// Negative numbers are sent.
void putWhenNotZero(Value& parameters, const char* key, std::int64_t value) {
    if (value != 0) {
        parameters[key] = value;
    }
}

// 0 means no order chosen: the list's first order.
std::int64_t orderOrFirst(std::int64_t orderBy) {
    // Only 0 is replaced: 0 becomes 1, while 2 stays 2.
    return orderBy == 0 ? 1 : orderBy;
}

// The page asked for of a paged list, and how many rows a page holds.
void putPage(Value& parameters, std::int64_t page, std::int64_t rows) {
    parameters["page"] = page;
    parameters["rows"] = rows;
}

// What both member searches send: the page, the order and the given search texts.
struct MemberQuery {
    // The texts are references to the caller's arguments, so a query must not outlive the call it
    // is built for. Both searches build it inside the call to putMemberQuery.
    const std::string& studentName;
    const std::string& loginName;
    const std::string& studentNo;
    std::int64_t orderBy;
    std::int64_t page;
    std::int64_t rows;
};

// Page, rows and order go with every search, the three texts only when not blank. With the name
// "Li", order 0, page 2 and rows 20 this adds page 2, rows 20, orderBy 1 and name "Li", and no
// "loginName" or "studentNo".
void putMemberQuery(Value& parameters, const MemberQuery& query) {
    putPage(parameters, query.page, query.rows);
    parameters["orderBy"] = orderOrFirst(query.orderBy);
    putWhenGiven(parameters, "name", query.studentName);
    putWhenGiven(parameters, "loginName", query.loginName);
    putWhenGiven(parameters, "studentNo", query.studentNo);
}

// Turns the ids into one text, because the parameter carries the list as a string and not as a
// list value: 3 and 7 become the text of a JSON array holding 3 and 7. If writing fails the bytes
// are empty, and so is the text.
std::string idListText(const std::vector<std::int64_t>& ids) {
    const Data bytes = NetworkServiceClass::toJSONData(Value(ids));
    return std::string(bytes.begin(), bytes.end());
}

// Answers a reference, so the result must be used while the reply is alive; the handlers below use
// it before they return.
const Value& replyData(const Value& reply) {
    return valueMember(reply, "data");
}

using apirequest::plainHandler;
using apirequest::ReplyHandler;

// Makes the reply handler for requests that answer a model. `build` is a plain function pointer,
// so any static mapper with this signature fits. What it answers is passed on unchecked, a null
// model included, so null after an accepted reply means the data did not map, not that the server
// refused.
template <class T>
ReplyHandler modelHandler(std::shared_ptr<T> (*build)(const Value& data), ModelSuccess<T> success) {
    return [build, success = std::move(success)](const Value& reply) {
        // Calling an empty std::function throws, and without a receiver the model need not be
        // built at all.
        if (!success) {
            return;
        }
        if (ReplyEnvelope::succeeded(reply)) {
            success(build(replyData(reply)));
        } else {
            success(ReplyEnvelope::refusalMessage(reply));
        }
    };
}

// The cut is empty for ordinary requests; requestFirstLearningRecordWithSearchUserId is the one
// that passes its own.
void postApi(const std::string& path, const Value& parameters, ReplyHandler handler, ErrorBlock failure,
             ReplyListCut cut = {}) {
    apirequest::send(path, parameters, "POST", std::move(handler), std::move(failure), std::move(cut));
}

// For a screen that shows a page's first item alone: the page's "records" are read up to the
// first one that makes an item of the type, the later ones skipped unbuilt.
ReplyListCut pageUpToItsFirstItem(const JsonMappableClass& type) {
    // The row test keeps a reference to `type` and runs when the reply is read, after this
    // function has returned, so `type` must outlive the request.
    return {{"data", "records"}, [&type](const Value& row) { return PagedReply::makesItem(type, row); }};
}

// The texts are references, as in MemberQuery. The fields are filled by position, and searchUserId
// and classId have the same type, so swapping them at a call still compiles.
struct LearningRecordQuery {
    std::int64_t searchUserId;
    std::int64_t classId;
    const std::string& viewType;
    const std::string& viewDate;
    std::int64_t orderBy;
    const std::string& searchContent;
    std::int64_t page;
    std::int64_t rows;
};

// Both learning record requests take their parameters from here, which keeps their keys alike. For
// searchUserId 0, classId 12, order 0, page 1 and rows 10 it sends classId 12, orderBy 1, page 1
// and rows 10, and leaves "searchUserId" out.
Value learningRecordQuery(const LearningRecordQuery& query) {
    Value parameters = withUserId();
    putWhenNotZero(parameters, "searchUserId", query.searchUserId);
    putWhenNotZero(parameters, "classId", query.classId);
    // Sent even when blank, unlike the date and the search text.
    parameters["viewType"] = query.viewType;
    putWhenGiven(parameters, "viewDate", query.viewDate);
    parameters["orderBy"] = orderOrFirst(query.orderBy);
    putPage(parameters, query.page, query.rows);
    putWhenGiven(parameters, "search", query.searchContent);
    return parameters;
}

void uploadClassForm(const std::string& path, const Value& parameters, const Data& coverPic,
                     ReplyHandler handler, ErrorBlock failure) {
    apirequest::upload(path, {{coverPic, "coverPic", "coverPic"}}, parameters, std::move(handler),
                       std::move(failure));
}

}  // namespace

void NetworkServiceClass::requestCreateClassWithSchool_className_coverPic_success_failure(
    std::int64_t schoolId, const std::string& className, const Data& coverPic, PlainSuccess success,
    ErrorBlock failure) {
    Value parameters = withUserId();
    const auto user = ConfigGlobal::loginUser();
    // With nobody signed in there is no user object, and the name goes as an empty text instead of
    // the key being left out.
    parameters["teacherName"] = user ? user->userFullName() : std::string();
    // Sent even when it is 0, whereas the update below leaves a 0 out.
    parameters["schoolId"] = schoolId;
    parameters["name"] = className;
    uploadClassForm(endpoint::kCreateClass, parameters, coverPic, plainHandler(std::move(success)),
                    std::move(failure));
}

void NetworkServiceClass::requestUpdateClassWithSchool_className_coverPic_classId_success_failure(
    std::int64_t schoolId, const std::string& className, const Data& coverPic, std::int64_t classId,
    ValueSuccess success, ErrorBlock failure) {
    Value parameters = withUserId();
    putWhenNotZero(parameters, "schoolId", schoolId);
    parameters["name"] = className;
    parameters["classId"] = classId;
    // The accepted reply's "data" goes on as it is, so a text there is not taken for a refusal.
    auto handler = [success = std::move(success)](const Value& reply) {
        if (!success) {
            return;
        }
        if (ReplyEnvelope::succeeded(reply)) {
            // The alternative is named by index: 0 holds the data, 1 the message. Receivers must
            // test which one is held, since the data may be a text too.
            success(ModelOrMessage<Value>(std::in_place_index<0>, replyData(reply)));
        } else {
            success(ModelOrMessage<Value>(std::in_place_index<1>, ReplyEnvelope::refusalMessage(reply)));
        }
    };
    uploadClassForm(endpoint::kEditClass, parameters, coverPic, std::move(handler), std::move(failure));
}

void NetworkServiceClass::requestClassGetListWithPage_rows_success_failure(
    std::int64_t page, std::int64_t rows, ModelSuccess<ModelClassList> success, ErrorBlock failure) {
    Value parameters = withUserId();
    putPage(parameters, page, rows);
    postApi(endpoint::kClassList, parameters,
            modelHandler(&ModelClassList::initWithResponse, std::move(success)), std::move(failure));
}

void NetworkServiceClass::requestClassDetailWithClassId_classNo_success_failure(
    std::int64_t classId, const std::string& classNo, ModelSuccess<ModelClass> success, ErrorBlock failure) {
    Value parameters = withUserId();
    // The two tests are independent: class id 5 with number "A12" sends both, and 0 with a blank
    // number sends neither.
    putWhenNotZero(parameters, "classId", classId);
    putWhenGiven(parameters, "classNo", classNo);
    postApi(endpoint::kClassDetails, parameters,
            modelHandler(&ModelClass::fromDictionary, std::move(success)), std::move(failure));
}

void NetworkServiceClass::requestClassOfJoinInWithClassId_studentName_addUserId_success_failure(
    std::int64_t classId, const std::string& studentName, std::int64_t addUserId, PlainSuccess success,
    ErrorBlock failure) {
    Value parameters = withUserId();
    parameters["classId"] = classId;
    // "userId" is the signed-in user who asks, "addUserId" the one who joins; the two may differ.
    parameters["addUserId"] = addUserId;
    putWhenGiven(parameters, "studentName", studentName);
    postApi(endpoint::kJoinClass, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceClass::requestClassOfbatchJoinWithClassId_addUserIds_success_failure(
    std::int64_t classId, const std::vector<std::int64_t>& addUserIds, PlainSuccess success,
    ErrorBlock failure) {
    Value parameters = withUserId();
    parameters["classId"] = classId;
    // An empty list is not held back here; it goes as the text of an empty array.
    parameters["addUserIds"] = idListText(addUserIds);
    postApi(endpoint::kAddMembers, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceClass::requestClassOfRemoveMemberWithClassId_removeUserIds_success_failure(
    std::int64_t classId, const std::vector<std::int64_t>& removeUserIds, PlainSuccess success,
    ErrorBlock failure) {
    Value parameters = withUserId();
    parameters["classId"] = classId;
    parameters["removeUserIds"] = idListText(removeUserIds);
    postApi(endpoint::kRemoveMembers, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceClass::requestClassOfRemoveWithClassId_success_failure(std::int64_t classId,
                                                                          PlainSuccess success,
                                                                          ErrorBlock failure) {
    Value parameters = withUserId();
    parameters["classId"] = classId;
    postApi(endpoint::kRemoveClass, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceClass::requestClassOfSendNoticeWithClassId_content_success_failure(
    std::int64_t classId, const std::string& content, PlainSuccess success, ErrorBlock failure) {
    Value parameters = withUserId();
    parameters["classId"] = classId;
    // The comparison takes the whole text, so a notice that merely contains the word, such as
    // "null value", is sent as written apart from the trimming. The key is present even when the
    // content ends up empty.
    parameters["content"] = content == "null" ? std::string() : text::trimmed(content);
    postApi(endpoint::kSendNotice, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceClass::requestClassOfNoticeListWithClassId_page_rows_startDate_endDate_success_failure(
    std::int64_t classId, std::int64_t page, std::int64_t rows, const std::string& startDate,
    const std::string& endDate, ModelSuccess<ModelNoticeList> success, ErrorBlock failure) {
    Value parameters = withUserId();
    parameters["classId"] = classId;
    putPage(parameters, page, rows);
    // Each date is tested on its own, so a request may carry only a start or only an end.
    putWhenGiven(parameters, "startDate", startDate);
    putWhenGiven(parameters, "endDate", endDate);
    postApi(endpoint::kNoticeList, parameters,
            modelHandler(&ModelNoticeList::initWithNoticeListWithResponse, std::move(success)),
            std::move(failure));
}

void NetworkServiceClass::requestClassOfRemoveNoticeWithClassId_classNotificationId_removeIds_success_failure(
    std::int64_t classId, std::int64_t classNotificationId, const std::vector<std::int64_t>& removeIds,
    PlainSuccess success, ErrorBlock failure) {
    Value parameters = withUserId();
    putWhenNotZero(parameters, "classId", classId);
    putWhenNotZero(parameters, "classNotificationId", classNotificationId);
    // Without this test an empty list would still send the key, with the text of an empty array.
    if (!removeIds.empty()) {
        // Trimming removes white space around the array text only; line breaks between the ids
        // stay.
        parameters["removeIds"] = text::trimmed(idListText(removeIds));
    }
    postApi(endpoint::kRemoveNotice, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceClass::
    requestClassOfSearchMemberWithClassId_studentName_loginName_studentNo_orderBy_page_rows_success_failure(
        std::int64_t classId, const std::string& studentName, const std::string& loginName,
        const std::string& studentNo, std::int64_t orderBy, std::int64_t page, std::int64_t rows,
        ModelSuccess<ModelListOfData> success, ErrorBlock failure) {
    Value parameters = withUserId();
    parameters["classId"] = classId;
    putMemberQuery(parameters, {studentName, loginName, studentNo, orderBy, page, rows});
    // The mapper decides the item type inside the list. The search over a school's users below
    // returns the same list type through another mapper, so exchanging the two would compile and
    // yield the wrong items.
    postApi(endpoint::kClassMembers, parameters,
            modelHandler(&ModelListOfData::initDataWithResponse, std::move(success)), std::move(failure));
}

void NetworkServiceClass::
    requestClassOfSearchAllMemberWithSchoolId_notClass_studentName_loginName_studentNo_orderBy_page_rows_success_failure(
        std::int64_t schoolId, std::int64_t notClass, const std::string& studentName,
        const std::string& loginName, const std::string& studentNo, std::int64_t orderBy, std::int64_t page,
        std::int64_t rows, ModelSuccess<ModelListOfData> success, ErrorBlock failure) {
    Value parameters = withUserId();
    // Sent even when 0, while the school is left out then.
    parameters["notInClassId"] = notClass;
    putWhenNotZero(parameters, "schoolId", schoolId);
    putMemberQuery(parameters, {studentName, loginName, studentNo, orderBy, page, rows});
    postApi(endpoint::kSchoolUsers, parameters,
            modelHandler(&ModelListOfData::initUserDataWithResponse, std::move(success)), std::move(failure));
}

void NetworkServiceClass::
    requestClassOfLearningRecordsWithUserId_searchUserId_classId_viewType_viewDate_orderBy_searchContent_page_rows_success_failure(
        std::int64_t /*userId: the login user's is sent*/, std::int64_t searchUserId, std::int64_t classId,
        const std::string& viewType, const std::string& viewDate, std::int64_t orderBy,
        const std::string& searchContent, std::int64_t page, std::int64_t rows,
        ModelSuccess<ModelListOfData> success, ErrorBlock failure) {
    postApi(
        endpoint::kLearningRecords,
        learningRecordQuery({searchUserId, classId, viewType, viewDate, orderBy, searchContent, page, rows}),
        modelHandler(&ModelListOfData::initLearningRecordWithResponse, std::move(success)),
        std::move(failure));
}

void NetworkServiceClass::requestFirstLearningRecordWithSearchUserId(
    std::int64_t searchUserId, std::int64_t classId, const std::string& viewType, const std::string& viewDate,
    std::int64_t rows, ModelSuccess<ModelListOfData> success, ErrorBlock failure) {
    // The blank search text keeps "search" out of the request. `rows` still tells the server how
    // many rows to send; the cut limits only what is built from them. If the first two rows make
    // no item and the third does, reading ends with the third.
    postApi(endpoint::kLearningRecords,
            learningRecordQuery({searchUserId, classId, viewType, viewDate, 1, "", 1, rows}),
            modelHandler(&ModelListOfData::initLearningRecordWithResponse, std::move(success)),
            std::move(failure), pageUpToItsFirstItem(ModelLearningRecords::staticClass()));
}

void NetworkServiceClass::requestClassOfUploadLearningRecordsWithIsContainsToday_withSuccess_failure(
    bool containsToday, PlainSuccess success, OptionalErrorBlock failure) {
    const std::string json = containsToday
                                 ? LocalLearningRecordDao::localAllUploadRecordOfJson()
                                 : LocalLearningRecordDao::localLearningRecordOfExceptTodayJsonStr();
    // Tested before any parameter is built. The failure block runs inside this call, so the caller
    // must be ready for it before the call returns.
    if (text::isBlank(json)) {
        if (failure) {
            failure(std::nullopt);
        }
        return;
    }
    Value parameters = withUserId();
    parameters["appId"] = "ios";
    parameters["source"] = 2;
    parameters["json"] = json;
    // postApi takes a block that gets a plain HttpError, so the caller's optional one is wrapped.
    // The wrapper itself is never empty, which is why it has to test the inner block.
    postApi(endpoint::kUploadLearningRecords, parameters, plainHandler(std::move(success)),
            [failure = std::move(failure)](const HttpError& error) {
                if (failure) {
                    failure(error);
                }
            });
}

// idListText sends this output to the server, so a change of format here also changes the id lists
// in the requests.
Data NetworkServiceClass::toJSONData(const Value& object) {
    return JsonWriter::prettyPrintedData(object);
}

}  // namespace parlivo
