#pragma once

#include <memory>
#include <string>

#include "foundation/store/Model.h"

namespace parlivo::bench {

// The record the record-store benchmarks write and read: one column of each common kind.
class BenchRecord final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(BenchRecord,
        (i, id, setId),
        (i, userId, setUserId),
        (NSString, learningDate, setLearningDate),
        (Q, type, setType),
        (d, interval, setInterval),
        (B, uploaded, setUploaded))
    // clang-format on
};

// The values every benchmark row holds besides its user id; the direct-SQLite sides bind the same.
inline constexpr const char* kBenchLearningDate = "2026-03-02";
inline constexpr std::uint64_t kBenchType = 3;
inline constexpr double kBenchInterval = 12.5;

// Made as the class makes its records (its values in the same allocation), as an app's records
// read or filled from a dictionary are.
inline std::shared_ptr<BenchRecord> benchRecord(int userId) {
    auto record = JsonMappable::makeWithValues<BenchRecord>();
    record->setUserId(userId);
    record->setLearningDate(kBenchLearningDate);
    record->setType(kBenchType);
    record->setInterval(kBenchInterval);
    record->setUploaded(false);
    return record;
}

}  // namespace parlivo::bench
