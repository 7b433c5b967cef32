#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// One student's study time in one class over the period a record query asked for, as the
// server reports it. The six times are whole milliseconds per kind of activity (the upload
// sends seconds under the same kind names). Every key must be in the reply.
class ModelLearningRecords final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelLearningRecords,
        (i, audio, setAudio),
        (i, mov, setMov),
        (i, spch, setSpch),
        (i, tr, setTr),
        (i, word, setWord),
        (i, know, setKnow),
        (i, userId, setUserId),
        (i, classId, setClassId),
        (NSString, studentNo, setStudentNo),
        (NSString, headUrl, setHeadUrl),
        (NSString, studentName, setStudentName),
        (NSString, loginName, setLoginName))
    // clang-format on
};

}  // namespace parlivo
