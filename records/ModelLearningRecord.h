#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// One row per user, kind of activity and local day: the study seconds spent, and whether an
// upload has carried them to the server.
class ModelLearningRecord final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelLearningRecord,
        (i, id, setId),
        (i, userId, setUserId),
        (NSString, learningDate, setLearningDate),
        (Q, type, setType),
        (d, interval, setInterval),
        (B, uploaded, setUploaded))
    // clang-format on
};

}  // namespace parlivo
