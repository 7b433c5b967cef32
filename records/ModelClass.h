#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// One school class as the server sends it. Every field but `studentNum` must be in the reply;
// the screens treat a `classId` of 0 as no class.
class ModelClass final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelClass,
        (i, classId, setClassId),
        (NSString, imGroupId, setImGroupId),
        (NSString, name, setName),
        (NSString, classNo, setClassNo),
        (NSString, teacherName, setTeacherName),
        (NSString, schoolName, setSchoolName),
        (NSString, coverUrl, setCoverUrl),
        (NSNumber, studentNum, setStudentNum, JsonOptional))
    // clang-format on
};

}  // namespace parlivo
