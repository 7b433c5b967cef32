/*
 * Checks how reply values turn into class, notice, member and study-time records, singly and as
 * pages with a total. The builder functions give complete objects and without() drops one key, so
 * a rejected object differs from an accepted one by a single field. A single record that lacks a
 * required key is not built at all, whereas a page is still returned, without items but with the
 * total that the reply gave.
 */
#include <gtest/gtest.h>

#include "classes/ModelClass.h"
#include "classes/ModelClassList.h"
#include "classes/ModelClassMember.h"
#include "classes/ModelListOfData.h"
#include "classes/ModelMember.h"
#include "classes/ModelNoticeList.h"
#include "records/ModelLearningRecords.h"

namespace parlivo::testing {
namespace {

// The group id and class number follow from the class id, so class 5 has g5 and C5.
Value classObject(int classId, const std::string& name) {
    return {{"classId", classId},
            {"imGroupId", "g" + std::to_string(classId)},
            {"name", name},
            {"classNo", "C" + std::to_string(classId)},
            {"teacherName", "王老师"},
            {"schoolName", "实验小学"},
            {"coverUrl", "http://x/c.jpg"},
            {"studentNum", 32}};
}

Value noticeObject(int id) {
    return {{"id", id},
            {"userId", 42},
            {"classId", 4},
            {"content", "通知" + std::to_string(id)},
            {"createdTime", "2026-03-02 10:00"}};
}

// The empty headUrl is deliberate test data: the page test below accepts such members, so an empty
// string counts as a present value.
Value memberObject(int userId, const std::string& name) {
    return {{"userId", userId},  {"classId", 4},       {"imId", "im" + std::to_string(userId)},
            {"imPassword", "p"}, {"joinTime", "2026"}, {"loginName", "u" + std::to_string(userId)},
            {"name", name},      {"studentNo", "S1"},  {"headUrl", ""}};
}

Value userObject(int userId) {
    // The numeric fields are set here and the text fields in the loop below, so that the object
    // has the full set of keys that a school user needs.
    Value user = {{"userId", userId}, {"role", 4}, {"sex", 2}, {"phase", 2}, {"source", 5}};
    for (const char* key : {"loginName",      "name",         "nickName",   "email",    "mobilePhone",
                            "schoolProvince", "provinceName", "schoolCity", "cityName", "schoolCounty",
                            "countyName",     "schoolName",   "grade",      "qq",       "weixin",
                            "vdxUserid",      "headUrl",      "euserId",    "imId",     "imPassword"}) {
        user[key] = "";
    }
    // Has to follow the loop, which also blanks the name.
    user["name"] = "李四";
    return user;
}

Value learningObject(int userId) {
    // 90000 doesn't fit into 16 bits, so the page test would notice if the value were cut down on
    // its way into the record.
    return {{"audio", 90000},
            {"mov", 0},
            {"spch", 1},
            {"tr", 2},
            {"word", 3},
            {"know", 4},
            {"userId", userId},
            {"classId", 4},
            {"studentNo", "S9"},
            {"headUrl", "h"},
            {"studentName", "赵六"},
            {"loginName", "zl"}};
}

// Takes the object by value, so erasing the key leaves the caller's object complete for the next
// check.
Value without(Value object, const std::string& key) {
    object.erase(key);
    return object;
}

TEST(ClassRecordsTest, AClassNeedsEveryFieldButItsStudentCount) {
    const Value full = classObject(5, "三年级(2)班");
    const auto built = ModelClass::fromDictionary(full);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->classId(), 5);
    EXPECT_EQ(built->name(), "三年级(2)班");
    EXPECT_EQ(built->studentNum(), 32);

    // The student count may be missing. It then reads as null and not as 0, which keeps an unknown
    // count apart from an empty class.
    const auto noCount = ModelClass::fromDictionary(without(full, "studentNum"));
    ASSERT_TRUE(noCount);
    EXPECT_TRUE(noCount->studentNum().is_null());

    // A key that is present but null is rejected just like a missing key, shown here with the
    // cover.
    Value nullCover = full;
    nullCover["coverUrl"] = nullptr;
    EXPECT_FALSE(ModelClass::fromDictionary(without(full, "coverUrl")));
    EXPECT_FALSE(ModelClass::fromDictionary(nullCover));
}

TEST(ClassRecordsTest, AUserOfTheSchoolNeedsAllItsKeysEvenAnEmptyAvatar) {
    const auto member = ModelMember::fromDictionary(userObject(77));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->userId(), 77);
    EXPECT_EQ(member->name(), "李四");
    EXPECT_EQ(member->source(), 5);
    // userObject leaves headUrl empty and is accepted above, so it is the missing key that causes
    // the rejection, not the lack of an address.
    EXPECT_FALSE(ModelMember::fromDictionary(without(userObject(77), "headUrl")));
}

TEST(ClassPagesTest, EachPageKeepsReplyOrderAndReadsItsTotal) {
    // The total arrives as the text "25" and must come out as the number 25.
    const auto classes = ModelClassList::initWithResponse(
        {{"classList", {classObject(1, "一班"), classObject(2, "二班")}}, {"total", "25"}});
    // The size is asserted before the items are indexed, so that a short page ends the test
    // instead of reading past its end.
    ASSERT_EQ(classes->classList.size(), 2u);
    EXPECT_EQ(classes->classList[0]->name(), "一班");
    EXPECT_EQ(classes->classList[1]->name(), "二班");
    EXPECT_EQ(classes->total, 25);

    // The ids come as 3 and then 1, so a page that sorted its notices would fail the check on the
    // first record.
    const auto notices =
        ModelNoticeList::initWithNoticeListWithResponse({{"records", {noticeObject(3), noticeObject(1)}}});
    ASSERT_EQ(notices->records.size(), 2u);
    EXPECT_EQ(notices->records[0]->id(), 3);
    EXPECT_EQ(notices->total, 0);  // no "total"

    const auto members = ModelListOfData::initDataWithResponse(
        {{"records", {memberObject(8, "张三"), memberObject(9, "李四")}}, {"total", 2}});
    ASSERT_EQ(members->recordsOf<ModelClassMember>().size(), 2u);
    EXPECT_EQ(members->recordsOf<ModelClassMember>()[1]->name(), "李四");
    // The records are picked by type: the page holds two class members, and asking it for school
    // users gives an empty list.
    EXPECT_TRUE(members->recordsOf<ModelMember>().empty());

    const auto users =
        ModelListOfData::initUserDataWithResponse({{"records", {userObject(77)}}, {"total", 1}});
    ASSERT_EQ(users->recordsOf<ModelMember>().size(), 1u);
    EXPECT_EQ(users->recordsOf<ModelMember>()[0]->userId(), 77);

    const auto times =
        ModelListOfData::initLearningRecordWithResponse({{"records", {learningObject(8)}}, {"total", 1}});
    ASSERT_EQ(times->recordsOf<ModelLearningRecords>().size(), 1u);
    EXPECT_EQ(times->recordsOf<ModelLearningRecords>()[0]->audio(), 90000);
}

// One bad item empties the page but keeps the total, so load-more stays available.
TEST(ClassPagesTest, OneIncompleteItemEmptiesThePageButKeepsTheTotal) {
    struct Case {
        const char* name;
        std::size_t size;
        std::int32_t total;
        std::int32_t expectedTotal;
    };
    // Two complete notices come before the bad one, which shows that the page doesn't keep the
    // items it read before the failure.
    const Value badNotice = without(noticeObject(3), "createdTime");
    const auto notices = ModelNoticeList::initWithNoticeListWithResponse(
        {{"records", {noticeObject(1), noticeObject(2), badNotice}}, {"total", 30}});
    const auto classes = ModelClassList::initWithResponse(
        {{"classList", {classObject(1, "一班"), without(classObject(2, "二班"), "classNo")}}, {"total", 12}});
    // The total is given as text here too, so it is still converted when the list is dropped.
    const auto times = ModelListOfData::initLearningRecordWithResponse(
        {{"records", {learningObject(8), without(learningObject(9), "loginName")}}, {"total", "7"}});
    const auto noList = ModelListOfData::initDataWithResponse({{"total", 4}});
    // A plain text in place of an object offers neither a list nor a total, so the page is empty
    // and its total is 0.
    const auto notAnObject = ModelListOfData::initUserDataWithResponse("分页失败");
    // The pages have different types and list names, so their sizes and totals are copied into
    // common rows that one loop can check.
    const Case cases[] = {
        {"notices", notices->records.size(), notices->total, 30},
        {"classes", classes->classList.size(), classes->total, 12},
        {"learning records", times->records.size(), times->total, 7},
        {"no list", noList->records.size(), noList->total, 4},
        {"data not an object", notAnObject->records.size(), notAnObject->total, 0},
    };
    for (const auto& page : cases) {
        EXPECT_EQ(page.size, 0u) << page.name;
        EXPECT_EQ(page.total, page.expectedTotal) << page.name;
    }
}

}  // namespace
}  // namespace parlivo::testing
