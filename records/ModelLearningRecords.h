#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// One student's study time in one class over the period a record query asked for, as the
// server reports it. The six times are whole milliseconds per kind of activity (the upload
// sends seconds under the same kind names). Any key may be missing or null, since the record
// screens list a student whatever the server left out: a missing time reads 0, a text "".
class ModelLearningRecords final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelLearningRecords,
        (i, audio, setAudio, JsonOptional),
        (i, mov, setMov, JsonOptional),
        (i, spch, setSpch, JsonOptional),
        (i, tr, setTr, JsonOptional),
        (i, word, setWord, JsonOptional),
        (i, know, setKnow, JsonOptional),
        (i, userId, setUserId, JsonOptional),
        (i, classId, setClassId, JsonOptional),
        (NSString, studentNo, setStudentNo, JsonOptional),
        (NSString, headUrl, setHeadUrl, JsonOptional),
        (NSString, studentName, setStudentName, JsonOptional),
        (NSString, loginName, setLoginName, JsonOptional))
    // clang-format on
};

}  // namespace parlivo
