#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Value.h"
#include "records/ModelLearningRecord.h"

namespace parlivo {

// Picks the learning-record rows that still have to reach the server and writes the upload
// text: a pretty-printed JSON list with one object per row ("userId", "leaningDate", the kind
// key of the row's type with its seconds, "deviceId"). Rows are never grouped or summed.
// "Today" is the device's local day.
class LocalLearningRecordDao {
  public:
    LocalLearningRecordDao() = delete;

    // The upload text of every unsent row, today's included; empty when there is none.
    static std::string localAllUploadRecordOfJson();
    // The upload text of the unsent rows not of today; empty when there is none.
    static std::string localLearningRecordOfExceptTodayJsonStr();
    // The objects of the upload text for every unsent row (containsToday) or for the rows of
    // learningRecordOfNotToday; null when there is no such row.
    static Value localUnUploadRecordWithType(bool containsToday);
    // The pretty-printed JSON text of the list; empty when the writer refuses it or writes
    // nothing.
    static std::string jsonStrWithObject(const Value& list);
    // The unsent rows, in store order, except the unsent rows dated today (a row dated after
    // today, from a clock set back, counts as not of today).
    static ModelLearningRecord::Records learningRecordOfNotToday();
    // YES when rows of other days than today wait to be sent.
    static bool checkIsHasNeedToUploadLearningRecord();
    // The key of a kind in the upload text: 0 "audio", 1 "mov", 2 "spch", 3 "tr", 4 "word",
    // 5 "know"; none for any other kind.
    static std::optional<std::string> uploadRecordOfKey(std::uint64_t type);
};

}  // namespace parlivo
