/*
 * Follows stored learning records from the database into an upload request and back to their
 * uploaded flag. Rows are added as unsent, a snapshot fixes which of them one upload carries, and
 * only an accepted reply marks those rows as sent. The tests play accepted, refused and failed
 * replies from the fixture server, then read both the request and the database. The signed-in user
 * comes from the base fixture, and the dates count on 2026-03-02 being today.
 */
#include "api/NetworkServiceClass.h"
#include "foundation/store/DBInit.h"
#include "records/LearningRecordUploadSnapshot.h"
#include "records/LocalLearningRecordDao.h"
#include "tests/api/ClassApiTestSupport.h"
#include "tests/support/CallbackOutcome.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {
namespace {

constexpr const char* kUploadPath = "/api/v3/leaningRecord/uploadLeaningRecord.do";

class LearningRecordUploadTest : public ClassApiTest {
  protected:
    void SetUp() override {
        ClassApiTest::SetUp();
        DBInit::dbInit();
    }

    // Stores one row that still waits for upload. The type decides the key its interval gets in
    // the uploaded JSON: below, type 1 with 12.75 is sent as "mov": 12.75 and type 2 with 3 as
    // "spch": 3.
    static void addRow(std::int32_t userId, const std::string& date, std::uint64_t type, double interval) {
        ModelLearningRecord row;
        row.setUserId(userId);
        row.setLearningDate(date);
        row.setType(type);
        row.setInterval(interval);
        row.setUploaded(false);
        EXPECT_TRUE(row.insert());
    }

    using Outcome = CallbackOutcome<PlainReply, std::optional<HttpError>>;

    // Uploads as the application does: the rows the text carried are marked as sent only when
    // the server accepted them (the success block got no message).
    Outcome uploadAndMark(bool containsToday) {
        Outcome outcome;
        // Taken before the request starts and copied into the success block, so it outlives this
        // call, and marking concerns the rows chosen here rather than whatever is unsent when the
        // reply comes.
        const auto carried = LearningRecordUploadSnapshot::take(containsToday);
        NetworkServiceClass::requestClassOfUploadLearningRecordsWithIsContainsToday_withSuccess_failure(
            containsToday,
            [record = outcome.success(), carried](const PlainReply& reply) {
                if (!reply) {
                    carried.markSent();
                }
                record(reply);
            },
            outcome.failure());
        // Either block ends the wait. With nothing to send, the failure block has already run by
        // now.
        EXPECT_TRUE(eventually([&] { return outcome.calls() > 0; }));
        return outcome;
    }

    // Counts across all users, not just the signed-in one.
    static std::size_t unsentCount() {
        return ModelLearningRecord::selectByProperty_propertyValue("uploaded", false).size();
    }
};

TEST_F(LearningRecordUploadTest, NothingToSendFailsAtOnceWithoutErrorOrRequest) {
    // A reply is ready although no request is expected, so a request sent by mistake would be
    // accepted and show up in the checks below.
    server.on("POST", kUploadPath, Reply::envelope(true, nullptr));
    bool failed = false;
    bool succeeded = false;
    NetworkServiceClass::requestClassOfUploadLearningRecordsWithIsContainsToday_withSuccess_failure(
        true, [&](const PlainReply&) { succeeded = true; },
        [&](const std::optional<HttpError>& error) { failed = !error.has_value(); });
    EXPECT_TRUE(failed);  // before any turn of the main loop

    addRow(42, "2026-03-02", 0, 10);  // today's only
    // The store is no longer empty, but its one row is today's and is left out, so this upload too
    // has nothing to send.
    const auto withoutToday = uploadAndMark(false);
    ASSERT_EQ(withoutToday.failures().size(), 1u);
    EXPECT_FALSE(withoutToday.failures()[0].has_value());
    // Gives a late request or callback time to appear before the checks that there was none.
    waitForIdle();
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LearningRecordUploadTest, SendsTheRowsOfEveryUserUnderTheLoginUsersRequest) {
    server.on("POST", kUploadPath, Reply::envelope(true, nullptr));
    addRow(0, "2026-03-01", 1, 12.75);
    addRow(7, "2026-03-01", 2, 3);
    addRow(42, "2026-03-02", 0, 5);

    // Without today the third row stays behind, which leaves two objects in the JSON.
    const auto outcome = uploadAndMark(false);
    ASSERT_EQ(outcome.successes().size(), 1u);
    EXPECT_EQ(outcome.successes()[0], std::nullopt);

    const auto request = server.lastRequest(kUploadPath);
    ASSERT_TRUE(request);
    auto sent = fields(*request);
    ASSERT_EQ(sent.count("json"), 1u);
    const std::string json = sent.find("json")->second;
    // The JSON is checked by itself below. With it removed, the exact comparison shows that the
    // request names user 42 although the rows belong to users 0 and 7.
    sent.erase("json");
    EXPECT_EQ(sent,
              (std::multimap<std::string, std::string>{{"userId", "42"}, {"appId", "ios"}, {"source", "2"}}));
    const Value objects = Value::parse(json);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]["userId"], 0);
    EXPECT_EQ(objects[0]["mov"], 12.75);
    EXPECT_EQ(objects[1]["userId"], 7);
    EXPECT_EQ(objects[1]["spch"], 3.0);

    // The accepted rows are not sent again; today's row still waits.
    EXPECT_EQ(LocalLearningRecordDao::localLearningRecordOfExceptTodayJsonStr(), "");
    EXPECT_EQ(unsentCount(), 1u);
}

// A refusal never reads as acceptance, even without a message: no row is marked, and the same
// rows go with the next upload.
TEST_F(LearningRecordUploadTest, ARefusedUploadLeavesEveryRowUnsent) {
    // Different shapes of refusal without a usable message: missing, empty, null, blank, a numeric
    // success of 0, and a body that is no envelope at all.
    const Reply refusals[] = {
        Reply::json({{"success", false}}),
        Reply::envelope(false, ""),
        Reply::envelope(false, nullptr),
        Reply::envelope(false, " \n"),
        Reply::json({{"success", 0}, {"code", 7}}),
        Reply::json(Value::array()),
    };
    addRow(42, "2026-03-01", 0, 30);
    addRow(42, "2026-03-02", 4, 8);
    // Comparing the whole text later also shows a changed or reordered row, which the count of
    // unsent rows would miss.
    const std::string before = LocalLearningRecordDao::localAllUploadRecordOfJson();
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.body);
        server.on("POST", kUploadPath, refusal);
        const auto outcome = uploadAndMark(true);
        // A refusal arrives in the success block with a message, here the default one. The failure
        // block is for transport errors, such as the 503 below.
        ASSERT_EQ(outcome.successes().size(), 1u);
        EXPECT_EQ(outcome.successes()[0], "操作失败");
        EXPECT_EQ(unsentCount(), 2u);
        EXPECT_EQ(LocalLearningRecordDao::localAllUploadRecordOfJson(), before);
    }

    server.on("POST", kUploadPath, Reply::envelope(false, "服务器维护中"));
    EXPECT_EQ(uploadAndMark(true).successes().at(0), "服务器维护中");
    server.on("POST", kUploadPath, Reply::withStatus(503));
    const auto transport = uploadAndMark(true);
    ASSERT_EQ(transport.failures().size(), 1u);
    ASSERT_TRUE(transport.failures()[0].has_value());
    EXPECT_EQ(transport.failures()[0]->statusCode(), 503);
    EXPECT_EQ(unsentCount(), 2u);

    // After all the refusals the same two rows can still be sent, and only now does the unsent
    // count fall from 2 to 0.
    server.on("POST", kUploadPath, Reply::envelope(true, nullptr));
    EXPECT_EQ(uploadAndMark(true).successes().at(0), std::nullopt);
    EXPECT_EQ(unsentCount(), 0u);
    EXPECT_EQ(LocalLearningRecordDao::localAllUploadRecordOfJson(), "");
}

}  // namespace
}  // namespace parlivo::testing
