/*
 * Selects unsent rows and turns them into upload text. Both text methods go through
 * localUnUploadRecordWithType, which picks the rows and builds their objects, and then through
 * jsonStrWithObject. The selection in learningRecordOfNotToday also answers whether older rows are
 * waiting.
 */
#include "records/LocalLearningRecordDao.h"

#include <algorithm>
#include <array>

#include "foundation/text/UtilMethod.h"
#include "platform/core/Clock.h"
#include "platform/core/JsonWriter.h"

namespace parlivo {

namespace {

ModelLearningRecord::Records unsentRows() {
    return ModelLearningRecord::selectByProperty_propertyValue("uploaded", false);
}

}  // namespace

std::string LocalLearningRecordDao::localAllUploadRecordOfJson() {
    return jsonStrWithObject(localUnUploadRecordWithType(true));
}

std::string LocalLearningRecordDao::localLearningRecordOfExceptTodayJsonStr() {
    return jsonStrWithObject(localUnUploadRecordWithType(false));
}

Value LocalLearningRecordDao::localUnUploadRecordWithType(bool containsToday) {
    const auto rows = containsToday ? unsentRows() : learningRecordOfNotToday();
    Value objects = Value::array();
    std::string deviceId;
    for (const auto& row : rows) {
        const auto key = uploadRecordOfKey(row->type());
        if (!key) {
            continue;  // a kind the server has no name for cannot be sent
        }
        // Asked for at the first row that can be sent, then reused for the rest of the list.
        if (deviceId.empty()) {
            deviceId = UtilMethod::deviceUUId();
        }
        Value object = Value::object();
        object["userId"] = row->userId();
        // The upload key is "leaningDate", while the store's property is "learningDate"; the two
        // are not interchangeable.
        object["leaningDate"] = row->learningDate();
        // The kind is carried by the key itself: type 1 with 90 seconds becomes "mov": 90.
        object[*key] = row->interval();
        object["deviceId"] = deviceId;
        objects.push_back(std::move(object));
    }
    // No rows give no text at all, never an empty JSON list.
    return objects.empty() ? Value() : objects;
}

std::string LocalLearningRecordDao::jsonStrWithObject(const Value& list) {
    const Data bytes = JsonWriter::prettyPrintedData(list);
    return std::string(bytes.begin(), bytes.end());
}

ModelLearningRecord::Records LocalLearningRecordDao::learningRecordOfNotToday() {
    const std::string today = UtilMethod::getTimeStrWithFormatter_withDate("", Clock::currentTime());
    const auto todays =
        ModelLearningRecord::selectByPropertyMaps({{"uploaded", false}, {"learningDate", today}});
    auto rows = unsentRows();
    // Today's rows are removed by id: with 1, 2 and 3 unsent and 3 dated today, 1 and 2 remain in
    // their order.
    std::erase_if(rows, [&todays](const auto& row) {
        return std::any_of(todays.begin(), todays.end(),
                           [&row](const auto& todayRow) { return todayRow->id() == row->id(); });
    });
    return rows;
}

bool LocalLearningRecordDao::checkIsHasNeedToUploadLearningRecord() {
    return !learningRecordOfNotToday().empty();
}

std::optional<std::string> LocalLearningRecordDao::uploadRecordOfKey(std::uint64_t type) {
    // The index is the LearningRecordType value, so the order must follow that enum.
    static constexpr std::array<const char*, 6> kKeys = {"audio", "mov", "spch", "tr", "word", "know"};
    if (type >= kKeys.size()) {
        return std::nullopt;
    }
    return kKeys[type];
}

}  // namespace parlivo
