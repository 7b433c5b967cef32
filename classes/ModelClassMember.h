#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// One member of a class as the member list returns it; every field must be in the reply.
// `imPassword` is the messaging password as the server sends it: it is never shown or logged.
class ModelClassMember final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelClassMember,
        (i, userId, setUserId),
        (i, classId, setClassId),
        (NSString, imId, setImId),
        (NSString, imPassword, setImPassword),
        (NSString, joinTime, setJoinTime),
        (NSString, loginName, setLoginName),
        (NSString, name, setName),
        (NSString, studentNo, setStudentNo),
        (NSString, headUrl, setHeadUrl))
    // clang-format on
};

}  // namespace parlivo
