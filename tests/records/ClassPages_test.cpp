/*
 * Feeds server replies to the record models and checks what is kept of them. The fixtures build
 * complete objects, the tests then remove a key or set it to null, and the model or its page
 * parses the result. Two policies show: classes, notices, members and school users are refused
 * when a required field is lacking, and their page skips them, while learning records stay with 0
 * or "" in the gaps. A page's total is the server's number and is not counted from the rows kept.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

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

namespace parlivo::testing {
namespace {

// 赵六's row: every key, with a different number in each count.
Value learningObject(int userId) {
    // The tests read 90000 back as audio and 2 as tr; distinct numbers would show two fields being
    // mixed up.
    return LearningRecordReplies::recordObject({userId, "赵六", "S9", 90000, 0, 1, 2, 3});
}

// Takes its object by value, so the caller's copy stays whole and calls can be nested to drop
// several keys.
Value without(Value object, const std::string& key) {
    object.erase(key);
    return object;
}

TEST(ClassRecordsTest, AClassNeedsEveryFieldButItsStudentCount) {
    const Value full = ClassReplies::classObject(5, "三年级(2)班");
    const auto built = ModelClass::fromDictionary(full);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->classId(), 5);
    EXPECT_EQ(built->name(), "三年级(2)班");
    EXPECT_EQ(built->studentNum(), 32);

    const auto noCount = ModelClass::fromDictionary(without(full, "studentNum"));
    ASSERT_TRUE(noCount);
    // A missing count stays null and does not turn into 0, so a class of unknown size can be told
    // from an empty one.
    EXPECT_TRUE(noCount->studentNum().is_null());

    Value nullCover = full;
    // Null and absent are separate inputs for a parser, so a required field is tried both ways;
    // either one refuses the class.
    nullCover["coverUrl"] = nullptr;
    EXPECT_FALSE(ModelClass::fromDictionary(without(full, "coverUrl")));
    EXPECT_FALSE(ModelClass::fromDictionary(nullCover));
}

// The add list reads five fields of a school user; the other twenty may be missing or null
// (read as "" or 0) without losing the user.
TEST(ClassRecordsTest, AUserOfTheSchoolNeedsOnlyTheFieldsTheAddListReads) {
    const auto member = ModelMember::fromDictionary(MemberReplies::userObject(77, "李四"));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->userId(), 77);
    EXPECT_EQ(member->name(), "李四");
    EXPECT_EQ(member->source(), 5);

    // These are the five required fields. For each, one object lacks the key and another holds
    // null there, with the rest complete, so a refusal can come from that field alone.
    for (const char* key : {"userId", "loginName", "name", "headUrl", "imId"}) {
        SCOPED_TRACE(key);
        Value nullValue = MemberReplies::userObject(77, "李四");
        nullValue[key] = nullptr;
        EXPECT_FALSE(ModelMember::fromDictionary(without(MemberReplies::userObject(77, "李四"), key)));
        EXPECT_FALSE(ModelMember::fromDictionary(nullValue));
    }
    // Covers both kinds of gap for both kinds of value: weixin (text) and role (number) are
    // absent, qq (text) and phase (number) are null.
    Value sparse = without(without(MemberReplies::userObject(77, "李四"), "weixin"), "role");
    sparse["qq"] = nullptr;
    sparse["phase"] = nullptr;
    const auto tolerated = ModelMember::fromDictionary(sparse);
    ASSERT_TRUE(tolerated);
    EXPECT_EQ(tolerated->qq(), "");
    EXPECT_EQ(tolerated->weixin(), "");
    EXPECT_EQ(tolerated->phase(), 0);
    EXPECT_EQ(tolerated->role(), 0);
    EXPECT_EQ(tolerated->userId(), 77);
}

// Covers the three page types and their initialisers with complete items. The classes come under
// "classList", the others under "records", and a total may arrive as a number or as text: "25"
// reads as 25.
TEST(ClassPagesTest, EachPageKeepsReplyOrderAndReadsItsTotal) {
    const auto classes = ModelClassList::initWithResponse(
        {{"classList", {ClassReplies::classObject(1, "一班"), ClassReplies::classObject(2, "二班")}},
         {"total", "25"}});
    ASSERT_EQ(classes->classList.size(), 2u);
    EXPECT_EQ(classes->classList[0]->name(), "一班");
    EXPECT_EQ(classes->classList[1]->name(), "二班");
    EXPECT_EQ(classes->total, 25);

    const auto notices = ModelNoticeList::initWithNoticeListWithResponse(
        {{"records",
          {ClassNoticeReplies::noticeObject(3, "通知3"), ClassNoticeReplies::noticeObject(1, "通知1")}}});
    // The size is asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(notices->records.size(), 2u);
    // The ids come as 3, then 1, so a page that sorted its rows would fail here.
    EXPECT_EQ(notices->records[0]->id(), 3);
    EXPECT_EQ(notices->total, 0);  // no "total"

    const auto members = ModelListOfData::initDataWithResponse(
        {{"records",
          {MemberReplies::memberObject(8, "im8", "张三"), MemberReplies::memberObject(9, "im9", "李四")}},
         {"total", 2}});
    ASSERT_EQ(members->recordsOf<ModelClassMember>().size(), 2u);
    EXPECT_EQ(members->recordsOf<ModelClassMember>()[1]->name(), "李四");
    // recordsOf gives the records of the type asked for, so a page of class members has no school
    // users in it.
    EXPECT_TRUE(members->recordsOf<ModelMember>().empty());

    // The same page type as above; the initialiser chosen decides which model the rows become.
    const auto users = ModelListOfData::initUserDataWithResponse(
        {{"records", {MemberReplies::userObject(77, "李四")}}, {"total", 1}});
    ASSERT_EQ(users->recordsOf<ModelMember>().size(), 1u);
    EXPECT_EQ(users->recordsOf<ModelMember>()[0]->userId(), 77);

    const auto times =
        ModelListOfData::initLearningRecordWithResponse({{"records", {learningObject(8)}}, {"total", 1}});
    ASSERT_EQ(times->recordsOf<ModelLearningRecords>().size(), 1u);
    EXPECT_EQ(times->recordsOf<ModelLearningRecords>()[0]->audio(), 90000);
}

// One incomplete item is skipped alone: the rest of the page and the server's total stay.
TEST(ClassPagesTest, AnIncompleteItemIsSkippedAloneAndTheTotalKept) {
    // One parsed page beside what it should hold: the ids that survived and the total, each with
    // its expected value.
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        std::int32_t total;
        std::vector<std::int32_t> expectedIds;
        std::int32_t expectedTotal;
    };
    // The bad item stands last among the notices, first among the classes and in the middle and at
    // the end among the members, so that skipping it is tried at different places.
    const Value badNotice = without(ClassNoticeReplies::noticeObject(3, "通知3"), "createdTime");
    const auto notices = ModelNoticeList::initWithNoticeListWithResponse(
        {{"records",
          {ClassNoticeReplies::noticeObject(1, "通知1"), ClassNoticeReplies::noticeObject(2, "通知2"),
           badNotice}},
         {"total", 30}});
    const auto classes = ModelClassList::initWithResponse(
        {{"classList",
          {without(ClassReplies::classObject(2, "二班"), "classNo"), ClassReplies::classObject(1, "一班")}},
         {"total", 12}});
    // Two of three elements are unfit: a plain text, and a member without a name. Member 8
    // remains, and the total is still 7, read from the text "7".
    const auto members = ModelListOfData::initDataWithResponse(
        {{"records",
          {MemberReplies::memberObject(8, "im8", "张三"), "not a member",
           without(MemberReplies::memberObject(9, "im9", "李四"), "name")}},
         {"total", "7"}});
    // Without a list the page is empty but keeps its total of 4. When the reply is a text and not
    // an object there is no total to read either, so it is 0; in both cases a page object still
    // comes back.
    const auto noList = ModelListOfData::initDataWithResponse({{"total", 4}});
    const auto notAnObject = ModelListOfData::initUserDataWithResponse("分页失败");

    // Reduces a page to its ids. The caller passes the getter because the models name it
    // differently: id(), classId() or userId().
    const auto ids = [](const auto& records, auto idOf) {
        std::vector<std::int32_t> result;
        for (const auto& record : records) {
            result.push_back(idOf(*record));
        }
        return result;
    };
    const auto memberId = [](const ModelClassMember& member) { return member.userId(); };
    const Case cases[] = {
        {"third notice bad",
         ids(notices->records, [](const ModelNotice& n) { return n.id(); }),
         notices->total,
         {1, 2},
         30},
        {"first class bad",
         ids(classes->classList, [](const ModelClass& c) { return c.classId(); }),
         classes->total,
         {1},
         12},
        {"a member bad, a text in the list",
         ids(members->recordsOf<ModelClassMember>(), memberId),
         members->total,
         {8},
         7},
        {"no list", ids(noList->recordsOf<ModelClassMember>(), memberId), noList->total, {}, 4},
        {"data not an object",
         ids(notAnObject->recordsOf<ModelClassMember>(), memberId),
         notAnObject->total,
         {},
         0},
    };
    for (const auto& page : cases) {
        EXPECT_EQ(page.ids, page.expectedIds) << page.name;
        EXPECT_EQ(page.total, page.expectedTotal) << page.name;
    }
}

// A student's times are listed whatever the server left out: a missing or null field reads 0
// or "", and only an element that is not an object is dropped.
TEST(ClassPagesTest, ALearningRecordKeepsItsRowWithMissingOrNullFields) {
    // Value() is a null, so this row has its keys but lacks two of its values, while the first row
    // of the page lacks the key itself.
    Value nullHead = learningObject(9);
    nullHead["headUrl"] = Value();
    nullHead["spch"] = Value();
    const auto page = ModelListOfData::initLearningRecordWithResponse(
        {{"records", {without(learningObject(8), "audio"), nullHead, "not a row", Value{{"userId", 10}}}},
         {"total", 3}});
    const auto rows = page->recordsOf<ModelLearningRecords>();
    // Four elements go in and three rows come out: the text is dropped, which makes the fourth
    // element, an object with nothing but a userId, the third row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->userId(), 8);
    EXPECT_EQ(rows[0]->audio(), 0);
    EXPECT_EQ(rows[0]->studentName(), "赵六");
    EXPECT_EQ(rows[1]->headUrl(), "");
    EXPECT_EQ(rows[1]->spch(), 0);
    // The null in spch does not disturb its neighbour: tr keeps its 2.
    EXPECT_EQ(rows[1]->tr(), 2);
    EXPECT_EQ(rows[2]->userId(), 10);
    EXPECT_EQ(rows[2]->studentName(), "");
    EXPECT_EQ(page->total, 3);
}

// Other users' messaging passwords come with members and school users: they are never kept,
// and a reply that leaves them out, or sends null, is as good.
TEST(ClassRecordsTest, MessagingPasswordsAreReadPastNeverKept) {
    struct Case {
        const char* name;
        std::optional<Value> imPassword;  // none: key absent
    };
    const Case cases[] = {
        {"given", Value("secret-im-pw")}, {"null", Value(nullptr)}, {"absent", std::nullopt}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The key is removed first, whatever the fixture put there, so that "absent" really means
        // absent and the other cases set exactly their own value.
        Value member = without(MemberReplies::memberObject(8, "im8", "张三"), "imPassword");
        Value user = without(MemberReplies::userObject(77, "李四"), "imPassword");
        if (testCase.imPassword) {
            member["imPassword"] = *testCase.imPassword;
            user["imPassword"] = *testCase.imPassword;
        }
        const auto members = ModelListOfData::initDataWithResponse({{"records", {member}}, {"total", 1}});
        const auto users = ModelListOfData::initUserDataWithResponse({{"records", {user}}, {"total", 1}});
        // The row has to exist in all three cases: a password is no condition for keeping the
        // person. The assertion also guards the index in the loop below.
        ASSERT_EQ(members->recordsOf<ModelClassMember>().size(), 1u);
        ASSERT_EQ(users->recordsOf<ModelMember>().size(), 1u);
        // Both pages hold their rows under a common base type, so one loop can check a member and
        // a school user.
        for (const auto& record : {members->records[0], users->records[0]}) {
            // Three looks at the same rule: by key, in the dictionary, and in the dumped text,
            // which would also show the password had it been stored under another name.
            EXPECT_TRUE(record->valueForKey("imPassword").is_null());
            EXPECT_FALSE(record->toDictionary().contains("imPassword"));
            EXPECT_EQ(record->toDictionary().dump().find("secret"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace parlivo::testing
