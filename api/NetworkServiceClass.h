#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiCallbacks.h"
#include "platform/core/Value.h"

namespace parlivo {

struct ModelClassList;
class ModelClass;
struct ModelListOfData;
struct ModelNoticeList;

// School classes, their members and notices, and learning records, on the API server. Every
// request is a POST carrying "userId" of the login user (0 when nobody is signed in). A text
// argument documented "when given" is sent only when it is not blank; the untrimmed text is
// sent. Blocks run on the main thread.
//
// A refused reply ("success" not true) reaches the success block as the server's message,
// never as an empty text; replies the account check of the client answers with an alert reach
// neither block. Transport failures reach the failure block.
class NetworkServiceClass {
  public:
    // The reply's "data" as sent (null when it has none) on success, else the server's message.
    using ValueSuccess = std::function<void(const ModelOrMessage<Value>& reply)>;
    // The record upload also fails without an error, when there is nothing to send.
    using OptionalErrorBlock = std::function<void(const std::optional<HttpError>& error)>;

    // Multipart, with the cover's JPEG bytes as the file part "coverPic" (none when empty).
    static void requestCreateClassWithSchool_className_coverPic_success_failure(std::int64_t schoolId,
                                                                                const std::string& className,
                                                                                const Data& coverPic,
                                                                                PlainSuccess success,
                                                                                ErrorBlock failure);
    // Multipart; "schoolId" only when not 0.
    static void requestUpdateClassWithSchool_className_coverPic_classId_success_failure(
        std::int64_t schoolId, const std::string& className, const Data& coverPic, std::int64_t classId,
        ValueSuccess success, ErrorBlock failure);
    static void requestClassGetListWithPage_rows_success_failure(std::int64_t page, std::int64_t rows,
                                                                 ModelSuccess<ModelClassList> success,
                                                                 ErrorBlock failure);
    // By class id (sent when not 0) or by class number (when given). The class is null when
    // the reply lacks one of its required fields.
    static void requestClassDetailWithClassId_classNo_success_failure(std::int64_t classId,
                                                                      const std::string& classNo,
                                                                      ModelSuccess<ModelClass> success,
                                                                      ErrorBlock failure);
    static void requestClassOfJoinInWithClassId_studentName_addUserId_success_failure(
        std::int64_t classId, const std::string& studentName, std::int64_t addUserId, PlainSuccess success,
        ErrorBlock failure);
    // The ids travel as the pretty-printed JSON text of the list.
    static void requestClassOfbatchJoinWithClassId_addUserIds_success_failure(
        std::int64_t classId, const std::vector<std::int64_t>& addUserIds, PlainSuccess success,
        ErrorBlock failure);
    static void requestClassOfRemoveMemberWithClassId_removeUserIds_success_failure(
        std::int64_t classId, const std::vector<std::int64_t>& removeUserIds, PlainSuccess success,
        ErrorBlock failure);
    static void requestClassOfRemoveWithClassId_success_failure(std::int64_t classId, PlainSuccess success,
                                                                ErrorBlock failure);
    // The content is sent trimmed; the text "null" is sent as the empty text.
    static void requestClassOfSendNoticeWithClassId_content_success_failure(std::int64_t classId,
                                                                            const std::string& content,
                                                                            PlainSuccess success,
                                                                            ErrorBlock failure);
    static void requestClassOfNoticeListWithClassId_page_rows_startDate_endDate_success_failure(
        std::int64_t classId, std::int64_t page, std::int64_t rows, const std::string& startDate,
        const std::string& endDate, ModelSuccess<ModelNoticeList> success, ErrorBlock failure);
    // "classId" and "classNotificationId" only when not 0; "removeIds" only for a non-empty list.
    static void requestClassOfRemoveNoticeWithClassId_classNotificationId_removeIds_success_failure(
        std::int64_t classId, std::int64_t classNotificationId, const std::vector<std::int64_t>& removeIds,
        PlainSuccess success, ErrorBlock failure);
    // Members of a class (ModelClassMember items); an order of 0 asks for order 1.
    static void
    requestClassOfSearchMemberWithClassId_studentName_loginName_studentNo_orderBy_page_rows_success_failure(
        std::int64_t classId, const std::string& studentName, const std::string& loginName,
        const std::string& studentNo, std::int64_t orderBy, std::int64_t page, std::int64_t rows,
        ModelSuccess<ModelListOfData> success, ErrorBlock failure);
    // Users of a school not in the class `notClass` (ModelMember items); "schoolId" only when
    // not 0; an order of 0 asks for order 1.
    static void
    requestClassOfSearchAllMemberWithSchoolId_notClass_studentName_loginName_studentNo_orderBy_page_rows_success_failure(
        std::int64_t schoolId, std::int64_t notClass, const std::string& studentName,
        const std::string& loginName, const std::string& studentNo, std::int64_t orderBy, std::int64_t page,
        std::int64_t rows, ModelSuccess<ModelListOfData> success, ErrorBlock failure);
    // Study times (ModelLearningRecords items). "userId" is always the login user's; the
    // `userId` argument is not sent. "searchUserId" and "classId" only when not 0.
    static void
    requestClassOfLearningRecordsWithUserId_searchUserId_classId_viewType_viewDate_orderBy_searchContent_page_rows_success_failure(
        std::int64_t userId, std::int64_t searchUserId, std::int64_t classId, const std::string& viewType,
        const std::string& viewDate, std::int64_t orderBy, const std::string& searchContent,
        std::int64_t page, std::int64_t rows, ModelSuccess<ModelListOfData> success, ErrorBlock failure);
    // The study times of one student for a chart that shows the first row alone: the request
    // above with order 1, page 1 and no search, whose reply is read only up to the first row
    // that maps (the list holds the rows up to it); the later rows are skipped unbuilt, so the
    // chart's memory does not grow with the rows the server sends.
    static void requestFirstLearningRecordWithSearchUserId(std::int64_t searchUserId, std::int64_t classId,
                                                           const std::string& viewType,
                                                           const std::string& viewDate, std::int64_t rows,
                                                           ModelSuccess<ModelListOfData> success,
                                                           ErrorBlock failure);
    // Sends the unsent local learning records (with or without today's). With nothing to send
    // it calls the failure block at once without an error and sends nothing. Marking the rows
    // as uploaded is the caller's, and only when the success block gets no message.
    static void requestClassOfUploadLearningRecordsWithIsContainsToday_withSuccess_failure(
        bool containsToday, PlainSuccess success, OptionalErrorBlock failure);

    // The pretty-printed JSON bytes of a list or dictionary; empty when writing fails.
    static Data toJSONData(const Value& object);

  protected:
    ~NetworkServiceClass() = default;
};

}  // namespace parlivo
