/*
 * Checks the class, member, notice and learning record requests against the fixture server: which
 * fields each call sends and how its reply reaches the caller. A table drives most of it. Each row
 * holds a scripted reply, a call, the expected form fields and the expected outcome as text, and
 * the describe functions turn each kind of reply into that text so that one loop can compare them
 * all. Separate tests cover the cover picture, transport failures, the signed-out state, the query
 * shared by two searches and the JSON writer.
 */
#include "api/NetworkServiceClass.h"

#include <algorithm>
#include <cmath>

#include "fixtures/replies/ClassNoticeReplies.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/LearningRecordReplies.h"
#include "fixtures/replies/MemberReplies.h"
#include "records/ModelClass.h"
#include "records/ModelClassList.h"
#include "records/ModelClassMember.h"
#include "records/ModelLearningRecords.h"
#include "records/ModelListOfData.h"
#include "records/ModelMember.h"
#include "records/ModelNoticeList.h"
#include "tests/api/ClassApiTestSupport.h"

namespace parlivo::testing {
namespace {

using Fields = std::multimap<std::string, std::string>;
// Gets what the blocks of one request received, as text.
using Done = std::function<void(const std::string& outcome)>;

// An empty reply means the server accepted; a text in it is the refusal's message.
std::string describe(const PlainReply& reply) {
    return reply ? "message " + *reply : "accepted";
}

std::string describe(const ModelOrMessage<Value>& reply) {
    return reply.index() == 0 ? "data " + std::get<0>(reply).dump() : "message " + std::get<1>(reply);
}

// Joins the names in page order and adds the server's total, which may exceed the rows shown: two
// classes with a total of 25 give "classes 一班 二班 of 25".
std::string describeModel(const ModelClassList& page) {
    std::string text = "classes";
    for (const auto& item : page.classList) {
        text += " " + item->name();
    }
    return text + " of " + std::to_string(page.total);
}

std::string describeModel(const ModelClass& item) {
    return "class " + item.name();
}

std::string describeModel(const ModelNoticeList& page) {
    std::string text = "notices";
    for (const auto& item : page.records) {
        text += " " + item->content();
    }
    return text + " of " + std::to_string(page.total);
}

// Names each item by the type its builder made, so a page built by the wrong builder shows.
std::string describeModel(const ModelListOfData& page) {
    std::string text = "list";
    for (const auto& item : page.records) {
        // The casts look at the object's real type. An item of none of the three types adds no
        // text, so the outcome then lacks a name and the comparison fails.
        if (const auto member = std::dynamic_pointer_cast<ModelClassMember>(item)) {
            text += " member:" + member->name();
        } else if (const auto user = std::dynamic_pointer_cast<ModelMember>(item)) {
            text += " user:" + user->name();
        } else if (const auto time = std::dynamic_pointer_cast<ModelLearningRecords>(item)) {
            text += " time:" + time->studentName();
        }
    }
    return text + " of " + std::to_string(page.total);
}

// Three outcomes are kept apart: a refusal's message, a model, and "none" for a reply that was
// accepted but whose data gave no model.
template <class T>
std::string describe(const ModelOrMessage<std::shared_ptr<T>>& reply) {
    if (reply.index() == 1) {
        return "message " + std::get<1>(reply);
    }
    const auto& model = std::get<0>(reply);
    return model ? describeModel(*model) : "none";
}

// The block keeps its own copy of done, since the reply comes after the call that built the block
// has returned.
PlainSuccess plain(Done done) {
    return [done](const PlainReply& reply) { done(describe(reply)); };
}
template <class T>
ModelSuccess<T> model(Done done) {
    // The parameter is generic, so the reply's own type picks the describe overload, and through
    // it the describeModel for T.
    return [done](const auto& reply) { done(describe(reply)); };
}
ErrorBlock errors(Done done) {
    // Gives the status alone, as in "error 500". The "error" prefix keeps a failure from being
    // taken for a refusal, which reads "message ...".
    return [done](const HttpError& error) { done("error " + std::to_string(error.statusCode())); };
}

// The total is a Value because the replies give it both as a number and as text: the class list
// passes "25" and still expects a total of 25.
Value page(const char* key, Value items, Value total) {
    return {{key, std::move(items)}, {"total", std::move(total)}};
}

// A row whose audio is a list, which no time can be read from.
Value unmappableRecord(std::int32_t userId, const std::string& name) {
    Value row = LearningRecordReplies::recordObject({userId, name});
    // The rest of the row is well formed, so the audio is the one reason it fails to map.
    row["audio"] = Value::array({1});
    return row;
}

// One row of the table. The call gets the callback to wrap in its blocks, and whichever block runs
// reports the text that is compared with the expected outcome.
struct ClassEndpointCase {
    const char* name;
    // Without the common prefix, which apiPath adds when the reply is set up and when the requests
    // are looked up.
    const char* endpoint;
    Reply reply;
    std::function<void(Done)> call;
    // Compared as a whole, so a field that should have been left out fails a case just as a
    // missing one does.
    Fields fields;  // besides "token" and "auth"
    std::string outcome;
};

using Api = NetworkServiceClass;

// A list of ids travels as one text field holding pretty-printed JSON, line breaks included, not
// as a repeated field. The batch join, the member removal and the notice removal share this text
// for the ids 3 and 5.
const std::string kIds35 = "[\n  3,\n  5\n]";

// Sends the notice of class 4.
std::function<void(Done)> sendingNotice(std::string content) {
    // The three notice cases differ in their content alone. Outer white space is cut, including
    // the wide space U+3000 and the line break, while the inner space stays: "明天 考试". Spaces alone
    // and the word "null" both become an empty text, and the content field is still sent.
    return [content = std::move(content)](Done done) {
        Api::requestClassOfSendNoticeWithClassId_content_success_failure(4, content, plain(done),
                                                                         errors(done));
    };
}

std::vector<ClassEndpointCase> classEndpointCases() {
    // A class object without its coverUrl, which does not map to a model. The details case below
    // uses it to get "none" from an accepted reply.
    const Value noRequiredCover = [] {
        Value item = ClassReplies::classObject(5, "三班");
        item.erase("coverUrl");
        return item;
    }();
    return {
        {"create class without cover",
         "class/addClass.do",
         Reply::envelope(true, nullptr),
         [](Done done) {
             // Empty cover data adds no file part. The teacher's name is not an argument; it comes
             // from the signed-in user set by the fixture.
             Api::requestCreateClassWithSchool_className_coverPic_success_failure(7, "三年级(2)班", {},
                                                                                  plain(done), errors(done));
         },
         {{"userId", "42"}, {"teacherName", "王老师"}, {"schoolId", "7"}, {"name", "三年级(2)班"}},
         "accepted"},
        {"edit class of school 0",
         "class/updateClass.do",
         Reply::envelope(true, "http://c/new.jpg"),
         [](Done done) {
             // School 0 means no school, so schoolId is left out instead of being sent as "0". The
             // data of an accepted edit is handed on as it came.
             Api::requestUpdateClassWithSchool_className_coverPic_classId_success_failure(
                 0, "一班", {}, 5, [done](const auto& reply) { done(describe(reply)); }, errors(done));
         },
         {{"userId", "42"}, {"name", "一班"}, {"classId", "5"}},
         "data \"http://c/new.jpg\""},
        {"edit class refused",
         "class/updateClass.do",
         Reply::envelope(false, "班级不存在"),
         [](Done done) {
             // Here the school is 3 and schoolId is sent. The refusal comes through the same
             // success block as the data, as the other alternative.
             Api::requestUpdateClassWithSchool_className_coverPic_classId_success_failure(
                 3, "一班", {}, 5, [done](const auto& reply) { done(describe(reply)); }, errors(done));
         },
         {{"userId", "42"}, {"schoolId", "3"}, {"name", "一班"}, {"classId", "5"}},
         "message 班级不存在"},
        {"class list",
         "class/getClassList.do",
         Reply::envelope(
             true, page("classList",
                        {ClassReplies::classObject(5, "一班"), ClassReplies::classObject(5, "二班")}, "25")),
         [](Done done) {
             // Both rows carry the id 5 and both stay in the page, so rows are not merged by id.
             Api::requestClassGetListWithPage_rows_success_failure(2, 10, model<ModelClassList>(done),
                                                                   errors(done));
         },
         {{"userId", "42"}, {"page", "2"}, {"rows", "10"}},
         "classes 一班 二班 of 25"},
        {"details by class number only",
         "class/getClassDetails.do",
         Reply::envelope(true, ClassReplies::classObject(5, "五班")),
         [](Done done) {
             // Class id 0 is left out and the class number alone picks the class.
             Api::requestClassDetailWithClassId_classNo_success_failure(0, "C5", model<ModelClass>(done),
                                                                        errors(done));
         },
         {{"userId", "42"}, {"classNo", "C5"}},
         "class 五班"},
        {"details with a blank class number, class lacking a field",
         "class/getClassDetails.do",
         Reply::envelope(true, noRequiredCover),
         [](Done done) {
             // A class number of white space counts as absent, so only classId goes out.
             Api::requestClassDetailWithClassId_classNo_success_failure(5, " \n", model<ModelClass>(done),
                                                                        errors(done));
         },
         {{"userId", "42"}, {"classId", "5"}},
         "none"},
        {"join",
         "classMember/addClassMember.do",
         Reply::envelope(true, nullptr),
         [](Done done) {
             // The name keeps its leading space. A notice's content is trimmed, but a student's
             // name is sent as given.
             Api::requestClassOfJoinInWithClassId_studentName_addUserId_success_failure(
                 4, " 张三", 8, plain(done), errors(done));
         },
         {{"userId", "42"}, {"classId", "4"}, {"addUserId", "8"}, {"studentName", " 张三"}},
         "accepted"},
        {"join without a name, refused with a blank message",
         "classMember/addClassMember.do",
         Reply::envelope(false, "  "),
         [](Done done) {
             // An empty name drops the studentName field. The blank message of the refusal is
             // replaced by the default text, so the caller has something to show.
             Api::requestClassOfJoinInWithClassId_studentName_addUserId_success_failure(4, "", 8, plain(done),
                                                                                        errors(done));
         },
         {{"userId", "42"}, {"classId", "4"}, {"addUserId", "8"}},
         "message 操作失败"},
        {"join several",
         "classMember/addClassMemberBatch.do",
         Reply::envelope(true, nullptr),
         [](Done done) {
             // The ids keep the order given, since the expected text lists 3 before 5.
             Api::requestClassOfbatchJoinWithClassId_addUserIds_success_failure(4, {3, 5}, plain(done),
                                                                                errors(done));
         },
         {{"userId", "42"}, {"classId", "4"}, {"addUserIds", kIds35}},
         "accepted"},
        {"remove members",
         "classMember/removeClassMember.do",
         Reply::envelope(false, "无权限"),
         [](Done done) {
             // The ids go under removeUserIds here, not addUserIds, in the same text form.
             Api::requestClassOfRemoveMemberWithClassId_removeUserIds_success_failure(4, {3, 5}, plain(done),
                                                                                      errors(done));
         },
         {{"userId", "42"}, {"classId", "4"}, {"removeUserIds", kIds35}},
         "message 无权限"},
        {"remove class",
         "class/removeClass.do",
         Reply::envelope(true, nullptr),
         [](Done done) {
             Api::requestClassOfRemoveWithClassId_success_failure(4, plain(done), errors(done));
         },
         {{"userId", "42"}, {"classId", "4"}},
         "accepted"},
        {"send notice",
         "classNotifications/sendClassNotification.do",
         Reply::envelope(true, nullptr),
         sendingNotice("\u3000明天 考试\n"),
         {{"userId", "42"}, {"classId", "4"}, {"content", "明天 考试"}},
         "accepted"},
        {"send notice of spaces",
         "classNotifications/sendClassNotification.do",
         Reply::envelope(true, nullptr),
         sendingNotice("   "),
         {{"userId", "42"}, {"classId", "4"}, {"content", ""}},
         "accepted"},
        {"send notice \"null\"",
         "classNotifications/sendClassNotification.do",
         Reply::envelope(true, nullptr),
         sendingNotice("null"),
         {{"userId", "42"}, {"classId", "4"}, {"content", ""}},
         "accepted"},
        {"notice list",
         "classNotifications/getClassNotifications.do",
         Reply::envelope(true, page("records",
                                    {ClassNoticeReplies::noticeObject(3, "甲"),
                                     ClassNoticeReplies::noticeObject(1, "乙")},
                                    12)),
         [](Done done) {
             // The empty end date is left out while the start date is sent, so a range may be open
             // on one side.
             Api::requestClassOfNoticeListWithClassId_page_rows_startDate_endDate_success_failure(
                 4, 1, 10, "2026-03-01", "", model<ModelNoticeList>(done), errors(done));
         },
         {{"userId", "42"}, {"classId", "4"}, {"page", "1"}, {"rows", "10"}, {"startDate", "2026-03-01"}},
         "notices 甲 乙 of 12"},
        {"notice list refused without message",
         "classNotifications/getClassNotifications.do",
         Reply::json({{"success", false}}),
         [](Done done) {
             // With both dates given, both are sent. The reply has no message field at all, and
             // the default text stands in for it.
             Api::requestClassOfNoticeListWithClassId_page_rows_startDate_endDate_success_failure(
                 4, 2, 10, "2026-03-01", "2026-03-02", model<ModelNoticeList>(done), errors(done));
         },
         {{"userId", "42"},
          {"classId", "4"},
          {"page", "2"},
          {"rows", "10"},
          {"startDate", "2026-03-01"},
          {"endDate", "2026-03-02"}},
         "message 操作失败"},
        {"remove one notice without ids",
         "classNotifications/removeClassNotification.do",
         Reply::envelope(true, nullptr),
         [](Done done) {
             // Class id 0 and the empty id list are both left out, which leaves the single notice
             // id.
             Api::requestClassOfRemoveNoticeWithClassId_classNotificationId_removeIds_success_failure(
                 0, 9, {}, plain(done), errors(done));
         },
         {{"userId", "42"}, {"classNotificationId", "9"}},
         "accepted"},
        {"remove notices by ids",
         "classNotifications/removeClassNotification.do",
         Reply::envelope(true, nullptr),
         [](Done done) {
             // The other way round: the notice id 0 is left out and the list is sent.
             Api::requestClassOfRemoveNoticeWithClassId_classNotificationId_removeIds_success_failure(
                 4, 0, {3, 5}, plain(done), errors(done));
         },
         {{"userId", "42"}, {"classId", "4"}, {"removeIds", kIds35}},
         "accepted"},
        {"class members, order 0",
         "classMember/getClassMembers.do",
         Reply::envelope(true, page("records", {MemberReplies::memberObject(8, "im8", "张三")}, 1)),
         [](Done done) {
             // Order 0 goes out as "1", so orderBy is always present in this query. The empty name
             // and the blank student number are dropped. The rows must come back as class members,
             // which the "member:" prefix shows.
             Api::
                 requestClassOfSearchMemberWithClassId_studentName_loginName_studentNo_orderBy_page_rows_success_failure(
                     4, "", "zs", "  ", 0, 1, 20, model<ModelListOfData>(done), errors(done));
         },
         {{"userId", "42"},
          {"classId", "4"},
          {"page", "1"},
          {"rows", "20"},
          {"orderBy", "1"},
          {"loginName", "zs"}},
         "list member:张三 of 1"},
        {"school users of school 0",
         "user/getUsers.do",
         Reply::envelope(true, page("records", {MemberReplies::userObject(77, "李四")}, 3)),
         [](Done done) {
             // School 0 is left out, class 4 is sent as notInClassId, and the student name travels
             // as "name". Order 2 is sent unchanged. These rows must be built as users, not as
             // class members.
             Api::
                 requestClassOfSearchAllMemberWithSchoolId_notClass_studentName_loginName_studentNo_orderBy_page_rows_success_failure(
                     0, 4, "李", "", "S1", 2, 1, 20, model<ModelListOfData>(done), errors(done));
         },
         {{"userId", "42"},
          {"notInClassId", "4"},
          {"page", "1"},
          {"rows", "20"},
          {"orderBy", "2"},
          {"name", "李"},
          {"studentNo", "S1"}},
         "list user:李四 of 3"},
        {"school users of a school",
         "user/getUsers.do",
         Reply::envelope(true, page("records", Value::array(), 0)),
         [](Done done) {
             // A real school adds schoolId. An empty page is still a model, "list of 0", and not
             // "none".
             Api::
                 requestClassOfSearchAllMemberWithSchoolId_notClass_studentName_loginName_studentNo_orderBy_page_rows_success_failure(
                     6, 4, "", "", "", 0, 1, 20, model<ModelListOfData>(done), errors(done));
         },
         {{"userId", "42"},
          {"notInClassId", "4"},
          {"page", "1"},
          {"rows", "20"},
          {"orderBy", "1"},
          {"schoolId", "6"}},
         "list of 0"},
        {"learning records of a class",
         "leaningRecord/getLeaningRecords.do",
         Reply::envelope(true,
                         page("records", {LearningRecordReplies::recordObject({8, "赵六", "S8", 90000})}, 1)),
         [](Done done) {
             // The user id passed is 999 but the request carries 42, so the signed-in user is the
             // one sent. The searched user 0 and the empty search text are left out, and order 0
             // becomes "1".
             Api::
                 requestClassOfLearningRecordsWithUserId_searchUserId_classId_viewType_viewDate_orderBy_searchContent_page_rows_success_failure(
                     999, 0, 4, "week", "2026-03-02", 0, "", 1, 10, model<ModelListOfData>(done),
                     errors(done));
         },
         {{"userId", "42"},
          {"classId", "4"},
          {"viewType", "week"},
          {"viewDate", "2026-03-02"},
          {"orderBy", "1"},
          {"page", "1"},
          {"rows", "10"}},
         "list time:赵六 of 1"},
        {"learning records of a student",
         "leaningRecord/getLeaningRecords.do",
         Reply::envelope(true,
                         page("records", {LearningRecordReplies::recordObject({8, "赵六", "S8", 90000})}, 1)),
         [](Done done) {
             // Here the searched user is sent, while class 0 and the empty date are left out. The
             // search text goes under "search", and order 3 is kept.
             Api::
                 requestClassOfLearningRecordsWithUserId_searchUserId_classId_viewType_viewDate_orderBy_searchContent_page_rows_success_failure(
                     42, 8, 0, "day", "", 3, "赵", 1, 10, model<ModelListOfData>(done), errors(done));
         },
         {{"userId", "42"},
          {"searchUserId", "8"},
          {"viewType", "day"},
          {"orderBy", "3"},
          {"page", "1"},
          {"rows", "10"},
          {"search", "赵"}},
         "list time:赵六 of 1"},
        {"first learning record of a student, read up to its first row that maps",
         "leaningRecord/getLeaningRecords.do",
         Reply::envelope(true,
                         page("records",
                              {unmappableRecord(7, "孙五"), LearningRecordReplies::recordObject({8, "赵六"}),
                               LearningRecordReplies::recordObject({9, "钱七"})},
                              3)),
         [](Done done) {
             // The row of 孙五 does not map and is passed over, 赵六 is the first that does, and 钱七
             // after it is not in the result. The total stays the server's 3, although the page
             // holds one item. Page 1 and order 1 are filled in by the method, as the caller gives
             // neither.
             Api::requestFirstLearningRecordWithSearchUserId(8, 4, "day", "2026-03-02", 10,
                                                             model<ModelListOfData>(done), errors(done));
         },
         {{"userId", "42"},
          {"searchUserId", "8"},
          {"classId", "4"},
          {"viewType", "day"},
          {"viewDate", "2026-03-02"},
          {"orderBy", "1"},
          {"page", "1"},
          {"rows", "10"}},
         "list time:赵六 of 3"},
    };
}

class NetworkServiceClassTest : public ClassApiTest {};

TEST_F(NetworkServiceClassTest, EveryEndpointSendsItsParametersAndReadsItsReply) {
    for (const auto& endpoint : classEndpointCases()) {
        SCOPED_TRACE(endpoint.name);
        // Set again for each case because several cases share a path with different replies.
        server.on("POST", apiPath(endpoint.endpoint), endpoint.reply);
        // One server serves the whole loop and keeps its requests, so the count from before the
        // call is needed to tell this case's request from earlier ones.
        const auto before = requestsTo(endpoint.endpoint);
        bool done = false;
        std::string outcome;
        endpoint.call([&](const std::string& text) {
            // Success and failure blocks both lead here, so this also catches a call that runs one
            // of each.
            EXPECT_FALSE(done) << "a second callback: " << text;
            outcome = text;
            done = true;
        });
        ASSERT_TRUE(waitFor(done));
        EXPECT_EQ(outcome, endpoint.outcome);

        const auto requests = server.requestsTo(apiPath(endpoint.endpoint));
        // Exactly one more request: a call that sent its request twice would fail here even if it
        // answered once.
        ASSERT_EQ(requests.size(), before + 1);
        const auto& request = requests.back();
        EXPECT_EQ(request.method, "POST");
        // Parameters belong in the body; one slipping into the address would show here.
        EXPECT_TRUE(request.rawQuery.empty());
        EXPECT_EQ(fields(request), endpoint.fields);
        // The comparison above ignores file parts, so they need a check of their own. No case
        // passes a cover, so there must be none.
        for (const auto& part : request.parts) {
            EXPECT_TRUE(part.fileName.empty()) << "file part " << part.name;
        }
    }
}

TEST_F(NetworkServiceClassTest, ClassCoverTravelsAsAJpegPartNamedCoverPic) {
    server.on("POST", apiPath("class/addClass.do"), Reply::envelope(true, nullptr));
    server.on("POST", apiPath("class/updateClass.do"), Reply::envelope(true, nullptr));
    // The zero byte would cut the content short if it were handled as a C string, and the 0D 0A
    // pair is the line break that separates multipart sections. Both must come through unchanged.
    const Data cover = {0xFF, 0xD8, 0x00, 0x0D, 0x0A, 0xFF, 0xD9};
    // Counts accepted replies only, so a refusal of either call leaves the wait below unfinished
    // and fails the test.
    int answered = 0;
    Api::requestCreateClassWithSchool_className_coverPic_success_failure(
        7, "一班", cover, [&](const PlainReply& reply) { answered += reply ? 0 : 1; }, nullptr);
    Api::requestUpdateClassWithSchool_className_coverPic_classId_success_failure(
        7, "一班", cover, 5,
        [&](const ModelOrMessage<Value>& reply) { answered += reply.index() == 0 ? 1 : 0; }, nullptr);
    ASSERT_TRUE(eventually([&] { return answered == 2; }));

    for (const char* endpoint : {"class/addClass.do", "class/updateClass.do"}) {
        const auto request = server.lastRequest(apiPath(endpoint));
        ASSERT_TRUE(request) << endpoint;
        const auto* part = request->part("coverPic");
        ASSERT_NE(part, nullptr) << endpoint;
        EXPECT_EQ(part->fileName, "coverPic");
        EXPECT_EQ(part->contentType, "image/jpeg");
        // Built from the byte range, so the string keeps the zero byte and its full length of 7.
        EXPECT_EQ(part->content, std::string(cover.begin(), cover.end()));
        // With a cover the text fields travel as parts of the same multipart body, so the name is
        // read from a part too.
        EXPECT_EQ(request->part("name")->content, "一班");
    }
}

TEST_F(NetworkServiceClassTest, TransportFailuresReachTheFailureBlockOnly) {
    server.on("POST", apiPath("class/getClassList.do"), Reply::withStatus(500, "oops"));
    // The status is 200 but the body is not JSON. This counts as a transport failure and reports
    // its status, hence "error 200" below.
    server.on("POST", apiPath("class/removeClass.do"), Reply::text("<html>", "text/plain"));
    std::vector<std::string> outcomes;
    const Done done = [&](const std::string& text) { outcomes.push_back(text); };
    Api::requestClassGetListWithPage_rows_success_failure(1, 10, model<ModelClassList>(done), errors(done));
    Api::requestClassOfRemoveWithClassId_success_failure(4, plain(done), errors(done));
    ASSERT_TRUE(eventually([&] { return outcomes.size() == 2; }));
    // Both requests are under way at once and either may finish first. Sorting makes the
    // comparison independent of that order.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"error 200", "error 500"}));
}

TEST_F(NetworkServiceClassTest, SignedOutRequestsCarryUserZero) {
    // SetUp has signed the teacher in, so the login has to be cleared before the request is built.
    ConfigGlobal::clearLoginInfo();
    server.on("POST", apiPath("class/addClass.do"), Reply::envelope(true, nullptr));
    bool done = false;
    Api::requestCreateClassWithSchool_className_coverPic_success_failure(
        7, "一班", {}, [&](const PlainReply&) { done = true; }, nullptr);
    ASSERT_TRUE(waitFor(done));
    // The teacher's name is sent even when empty, unlike other empty texts that are left out. The
    // fields helper also checks the access value, which is still sent here.
    EXPECT_EQ(fields(*server.lastRequest(apiPath("class/addClass.do"))),
              (Fields{{"userId", "0"}, {"teacherName", ""}, {"schoolId", "7"}, {"name", "一班"}}));
}

// The class's member search and the school's user search share their query: the same texts,
// order and page give the same fields, whichever list is searched.
TEST_F(NetworkServiceClassTest, BothMemberSearchesSendTheSameQueryFields) {
    server.on("POST", apiPath("classMember/getClassMembers.do"),
              Reply::envelope(true, page("records", {}, 0)));
    server.on("POST", apiPath("user/getUsers.do"), Reply::envelope(true, page("records", {}, 0)));
    struct Query {
        const char* name;
        std::string studentName, loginName, studentNo;
        std::int64_t orderBy, page;
    };
    // The first query fills every field. In the second the texts are blank in three ways and the
    // order is 0, so the rules for leaving out and for defaults must agree as well.
    const Query queries[] = {
        {"all texts", "张三", "zs", "S1", 2, 3},
        {"blank texts and no order", " ", "", "\t", 0, 1},
    };
    // Takes away what may differ: the user id and the key naming the class, which is classId for
    // one search and notInClassId for the other. What remains must be equal.
    const auto queryOf = [](const testing::ReceivedRequest& request, const char* ownKey) {
        Fields query = fields(request);
        query.erase("userId");
        query.erase(ownKey);
        return query;
    };
    for (const auto& query : queries) {
        SCOPED_TRACE(query.name);
        int answered = 0;
        const auto count = [&](const ModelOrMessage<std::shared_ptr<ModelListOfData>>&) { ++answered; };
        Api::
            requestClassOfSearchMemberWithClassId_studentName_loginName_studentNo_orderBy_page_rows_success_failure(
                4, query.studentName, query.loginName, query.studentNo, query.orderBy, query.page, 10, count,
                nullptr);
        // School 0 keeps schoolId out of the request; a real school would add a field the other
        // search does not have.
        Api::
            requestClassOfSearchAllMemberWithSchoolId_notClass_studentName_loginName_studentNo_orderBy_page_rows_success_failure(
                0, 4, query.studentName, query.loginName, query.studentNo, query.orderBy, query.page, 10,
                count, nullptr);
        // Both replies must be in before the last request to each path is read, otherwise the
        // previous query's request could be compared.
        ASSERT_TRUE(eventually([&] { return answered == 2; }));
        const auto members =
            queryOf(*server.lastRequest(apiPath("classMember/getClassMembers.do")), "classId");
        const auto users = queryOf(*server.lastRequest(apiPath("user/getUsers.do")), "notInClassId");
        EXPECT_EQ(members, users);
        // Two empty sets would also be equal, so these two checks make sure that the shared fields
        // were sent, even for order 0.
        EXPECT_EQ(members.count("page"), 1u);
        EXPECT_EQ(members.count("orderBy"), 1u);
    }
}

TEST(NetworkServiceClassJsonTest, IdListsArePrettyPrintedAndUnwritableObjectsGiveNothing) {
    // Turns the bytes into text for comparison; an object that cannot be written gives no bytes
    // and so an empty text.
    const auto text = [](const Value& object) {
        const Data bytes = NetworkServiceClass::toJSONData(object);
        return std::string(bytes.begin(), bytes.end());
    };
    // The same text that the id lists of the requests above are expected to carry.
    EXPECT_EQ(text(Value::array({3, 5})), "[\n  3,\n  5\n]");
    EXPECT_EQ(text(Value{{"ids", {1}}}), "{\n  \"ids\": [\n    1\n  ]\n}");
    EXPECT_EQ(text(Value::array({"班级"})), "[\n  \"班级\"\n]");
    // JSON has no way to write NaN, so the whole array gives nothing rather than a null in its
    // place.
    EXPECT_EQ(text(Value::array({std::nan("")})), "");
    // The byte C3 opens a two-byte UTF-8 sequence that never ends, so the text is not valid UTF-8.
    EXPECT_EQ(text(Value::array({"\xc3"})), "");
    // The outermost value must be an array or an object, so a bare number is refused.
    EXPECT_EQ(text(Value(3)), "");
    // A text that merely looks like an array is still a text, and is refused like the number.
    EXPECT_EQ(text(Value("[]")), "");
}

}  // namespace
}  // namespace parlivo::testing
