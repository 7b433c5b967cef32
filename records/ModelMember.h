#pragma once

#include "platform/core/JsonMappable.h"

namespace parlivo {

// A school user whom a teacher can add to a class, as the user search returns it. All
// twenty-four keys must be in the reply (a user without an avatar sends an empty "headUrl").
// The user's messaging password ("imPassword"), which the server also sends, is no field: it
// is read past and never kept, copied or logged.
class ModelMember final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelMember,
        (i, userId, setUserId),
        (NSString, loginName, setLoginName),
        (NSString, name, setName),
        (NSString, nickName, setNickName),
        (i, role, setRole),
        (i, sex, setSex),
        (NSString, email, setEmail),
        (NSString, mobilePhone, setMobilePhone),
        (NSString, schoolProvince, setSchoolProvince),
        (NSString, provinceName, setProvinceName),
        (NSString, schoolCity, setSchoolCity),
        (NSString, cityName, setCityName),
        (NSString, schoolCounty, setSchoolCounty),
        (NSString, countyName, setCountyName),
        (NSString, schoolName, setSchoolName),
        (i, phase, setPhase),
        (NSString, grade, setGrade),
        (NSString, qq, setQq),
        (NSString, weixin, setWeixin),
        (NSString, vdxUserid, setVdxUserid),
        (NSString, headUrl, setHeadUrl),
        (NSString, euserId, setEuserId),
        (NSString, imId, setImId),
        (i, source, setSource))
    // clang-format on
};

}  // namespace parlivo
