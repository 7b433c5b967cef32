#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// A school user whom a teacher can add to a class, as the user search returns it. Only the
// fields the add list reads (id, login name, name, avatar, messaging account) must be in the
// reply; any other may be missing or null and then reads as "" or 0, so one user's empty QQ
// does not drop that user from the list. A user without an avatar sends an empty "headUrl".
// The user's messaging password ("imPassword"), which the server also sends, is no field: it
// is read past and never kept, copied or logged.
class ModelMember final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelMember,
        (i, userId, setUserId),
        (NSString, loginName, setLoginName),
        (NSString, name, setName),
        (NSString, nickName, setNickName, JsonOptional),
        (i, role, setRole, JsonOptional),
        (i, sex, setSex, JsonOptional),
        (NSString, email, setEmail, JsonOptional),
        (NSString, mobilePhone, setMobilePhone, JsonOptional),
        (NSString, schoolProvince, setSchoolProvince, JsonOptional),
        (NSString, provinceName, setProvinceName, JsonOptional),
        (NSString, schoolCity, setSchoolCity, JsonOptional),
        (NSString, cityName, setCityName, JsonOptional),
        (NSString, schoolCounty, setSchoolCounty, JsonOptional),
        (NSString, countyName, setCountyName, JsonOptional),
        (NSString, schoolName, setSchoolName, JsonOptional),
        (i, phase, setPhase, JsonOptional),
        (NSString, grade, setGrade, JsonOptional),
        (NSString, qq, setQq, JsonOptional),
        (NSString, weixin, setWeixin, JsonOptional),
        (NSString, vdxUserid, setVdxUserid, JsonOptional),
        (NSString, headUrl, setHeadUrl),
        (NSString, euserId, setEuserId, JsonOptional),
        (NSString, imId, setImId),
        (i, source, setSource, JsonOptional))
    // clang-format on
};

}  // namespace parlivo
