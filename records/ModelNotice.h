#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// One class notice; every field must be in the reply. `id` is sent back as
// "classNotificationId" to remove the notice.
class ModelNotice final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelNotice,
        (i, id, setId),
        (i, userId, setUserId),
        (i, classId, setClassId),
        (NSString, content, setContent),
        (NSString, createdTime, setCreatedTime))
    // clang-format on
};

}  // namespace parlivo
