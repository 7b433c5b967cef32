#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// One member of a class as the member list returns it; every field must be in the reply. The
// server also sends the member's messaging password ("imPassword"): it is no field here, so
// it is read past and never kept, copied or logged, and a reply without it is no worse.
class ModelClassMember final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelClassMember,
        (i, userId, setUserId),
        (i, classId, setClassId),
        (NSString, imId, setImId),
        (NSString, joinTime, setJoinTime),
        (NSString, loginName, setLoginName),
        (NSString, name, setName),
        (NSString, studentNo, setStudentNo),
        (NSString, headUrl, setHeadUrl))
    // clang-format on
};

}  // namespace parlivo
