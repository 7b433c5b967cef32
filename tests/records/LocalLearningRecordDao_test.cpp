/*
 * Fills the local store with learning records and checks which of them are picked for upload and
 * what text they become. Rows pass two filters, not yet uploaded and, for some calls, not of
 * today; the rest turn into one object each, keyed by their kind. The tests add rows through
 * addRow, compare selections by id and compare texts by parsing them, save for one test that fixes
 * the layout letter by letter. Today follows the sandbox's manual clock.
 */
#include "records/LocalLearningRecordDao.h"

#include "foundation/store/DBInit.h"
#include "foundation/text/UtilMethod.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

// The tests start on 2026-03-02 at 10:00 in Shanghai.
constexpr const char* kToday = "2026-03-02";
constexpr const char* kYesterday = "2026-03-01";

class LocalLearningRecordDaoTest : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        DBInit::dbInit();
    }

    // Stores one row and returns its id, found by reading the store back and taking the last
    // record. This relies on all() listing the newest row at the end.
    static std::int32_t addRow(std::int32_t userId, const std::string& date, std::uint64_t type,
                               double interval, bool uploaded = false) {
        ModelLearningRecord row;
        row.setUserId(userId);
        row.setLearningDate(date);
        row.setType(type);
        row.setInterval(interval);
        row.setUploaded(uploaded);
        EXPECT_TRUE(row.insert());
        return ModelLearningRecord::all().back()->id();
    }

    // Rows read from the store are compared by id, which also checks their order.
    static std::vector<std::int32_t> ids(const ModelLearningRecord::Records& rows) {
        std::vector<std::int32_t> result;
        for (const auto& row : rows) {
            result.push_back(row->id());
        }
        return result;
    }

    // The object expected for one row. The kind is not a field: its key holds the seconds, as in
    // "audio": 12.75. The date's key is "leaningDate", spelled so in the upload text as well.
    static Value object(std::int32_t userId, const std::string& date, const std::string& key,
                        double seconds) {
        return {{"userId", userId},
                {"leaningDate", date},
                {key, seconds},
                {"deviceId", UtilMethod::deviceUUId()}};
    }
};

// Three stages: an empty store, a store with a row already sent, and then an unsent row of today.
// The last is where the calls part: the text of all unsent rows includes it, while the text
// without today stays empty and no upload is needed.
TEST_F(LocalLearningRecordDaoTest, NothingUnsentGivesNoTextAndNoNeed) {
    EXPECT_EQ(LocalLearningRecordDao::localAllUploadRecordOfJson(), "");
    EXPECT_EQ(LocalLearningRecordDao::localLearningRecordOfExceptTodayJsonStr(), "");
    // The argument true asks for today's rows too; the next test passes false to leave them out.
    EXPECT_TRUE(LocalLearningRecordDao::localUnUploadRecordWithType(true).is_null());
    EXPECT_FALSE(LocalLearningRecordDao::checkIsHasNeedToUploadLearningRecord());

    addRow(7, kYesterday, 0, 30, true);  // already sent
    EXPECT_EQ(LocalLearningRecordDao::localAllUploadRecordOfJson(), "");
    EXPECT_FALSE(LocalLearningRecordDao::checkIsHasNeedToUploadLearningRecord());

    addRow(7, kToday, 0, 30);  // only today's: waits for a later day, or for a class to open
    EXPECT_EQ(LocalLearningRecordDao::localLearningRecordOfExceptTodayJsonStr(), "");
    EXPECT_FALSE(LocalLearningRecordDao::checkIsHasNeedToUploadLearningRecord());
    EXPECT_NE(LocalLearningRecordDao::localAllUploadRecordOfJson(), "");
}

TEST_F(LocalLearningRecordDaoTest, UploadTextHasOneObjectPerUnsentRowInStoreOrder) {
    // The ids kept are those of the rows that should be picked; the rows whose ids are dropped are
    // today's and the one already uploaded.
    const auto yesterdayAudio = addRow(7, kYesterday, 0, 12.75);
    addRow(7, kToday, 4, 3);
    addRow(7, kYesterday, 1, 99, true);
    const auto signedOut = addRow(0, kYesterday, 3, 1.5);  // time spent while nobody was signed in
    const auto yesterdayGrammar = addRow(7, kYesterday, 5, 40);
    // Dated after today and picked all the same: the rule is a date other than today, not an
    // earlier one.
    const auto future = addRow(9, "2026-03-05", 2, 8);  // the clock was set back since

    EXPECT_EQ(ids(LocalLearningRecordDao::learningRecordOfNotToday()),
              (std::vector<std::int32_t>{yesterdayAudio, signedOut, yesterdayGrammar, future}));
    EXPECT_TRUE(LocalLearningRecordDao::checkIsHasNeedToUploadLearningRecord());

    // The kinds show up as keys: 0 as audio, 3 as tr, 5 as know and 2 as spch. User 0 is sent like
    // any other user.
    const Value exceptToday =
        Value::array({object(7, kYesterday, "audio", 12.75), object(0, kYesterday, "tr", 1.5),
                      object(7, kYesterday, "know", 40), object(9, "2026-03-05", "spch", 8)});
    EXPECT_EQ(LocalLearningRecordDao::localUnUploadRecordWithType(false), exceptToday);
    EXPECT_EQ(Value::parse(LocalLearningRecordDao::localLearningRecordOfExceptTodayJsonStr()), exceptToday);

    Value all = exceptToday;
    // Today's row was stored second, so in the text of all unsent rows it belongs at index 1,
    // right after the first.
    all.insert(all.begin() + 1, object(7, kToday, "word", 3));
    EXPECT_EQ(Value::parse(LocalLearningRecordDao::localAllUploadRecordOfJson()), all);
}

// Fixes the exact text: two spaces of indent, the keys in this order, and 12.75 with its fraction,
// not rounded to whole seconds.
TEST_F(LocalLearningRecordDaoTest, TextIsPrettyPrintedWithTheFractionOfTheSeconds) {
    addRow(7, kYesterday, 3, 12.75);
    EXPECT_EQ(LocalLearningRecordDao::localAllUploadRecordOfJson(),
              "[\n  {\n    \"userId\": 7,\n    \"leaningDate\": \"2026-03-01\",\n    \"tr\": 12.75,\n"
              "    \"deviceId\": \"" +
                  UtilMethod::deviceUUId() + "\"\n  }\n]");
    // An empty array still prints as "[]". That a store with nothing to send gives "" is decided
    // before this step.
    EXPECT_EQ(LocalLearningRecordDao::jsonStrWithObject(Value::array()), "[]");
    // The byte 0xff cannot occur in UTF-8, so this array has no JSON text; the result is "" and
    // not an exception.
    EXPECT_EQ(LocalLearningRecordDao::jsonStrWithObject(Value::array({"\xff"})), "");  // not UTF-8
    EXPECT_EQ(LocalLearningRecordDao::jsonStrWithObject(Value()), "");
}

// Today is the local day: just after midnight in Shanghai it is still the day before in UTC.
TEST_F(LocalLearningRecordDaoTest, AtLocalMidnightTodaysRowsBecomeRowsOfAnEarlierDay) {
    // The row keeps its date throughout and just the clock moves. In UTC both moments, 15:30 and
    // 16:30, fall on 2026-03-02, so a filter using the UTC date would fail the second check.
    const auto todayRow = addRow(7, kToday, 0, 5);
    clock().set(kTestStartTime + 13.5 * 3600);  // 23:30 on 2026-03-02
    EXPECT_TRUE(LocalLearningRecordDao::learningRecordOfNotToday().empty());
    clock().set(kTestStartTime + 14.5 * 3600);  // 00:30 on 2026-03-03, 16:30 UTC on 2026-03-02
    EXPECT_EQ(ids(LocalLearningRecordDao::learningRecordOfNotToday()), (std::vector<std::int32_t>{todayRow}));
}

TEST_F(LocalLearningRecordDaoTest, KindKeysAndRowsOfAKindWithoutKey) {
    // The position in the array is the kind's number, 0 to 5; 6 is the first without a key.
    const char* keys[] = {"audio", "mov", "spch", "tr", "word", "know"};
    for (std::uint64_t type = 0; type < std::size(keys); ++type) {
        EXPECT_EQ(LocalLearningRecordDao::uploadRecordOfKey(type), keys[type]);
    }
    EXPECT_EQ(LocalLearningRecordDao::uploadRecordOfKey(6), std::nullopt);

    // A row whose kind has no key is left out, and with nothing else to send the text is "" and
    // not "[]". The row added next, of kind 1, is still sent although the unfit row stays in the
    // store.
    addRow(7, kYesterday, 6, 10);
    EXPECT_EQ(LocalLearningRecordDao::localAllUploadRecordOfJson(), "");  // never an object without kind
    addRow(7, kYesterday, 1, 10);
    EXPECT_EQ(Value::parse(LocalLearningRecordDao::localAllUploadRecordOfJson()),
              Value::array({object(7, kYesterday, "mov", 10)}));
}

}  // namespace
}  // namespace parlivo::testing
