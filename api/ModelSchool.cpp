/*
 * Turns one decoded school entry into plain text fields, reading each key through
 * safeObjectForKey. Nothing here rejects an incomplete entry, so a reader that needs the id must
 * check for an empty text.
 */
#include "api/ModelSchool.h"

#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"

namespace parlivo {

ModelSchool ModelSchool::initWithDictionary(const Value& dictionary) {
    using NSDictionarysafeObjectForKeyValue::safeObjectForKey;
    ModelSchool school;
    school.schoolId = safeObjectForKey(dictionary, "schoolId");
    school.schoolName = safeObjectForKey(dictionary, "schoolName");
    school.provinceName = safeObjectForKey(dictionary, "provinceName");
    school.cityName = safeObjectForKey(dictionary, "cityName");
    school.countryName = safeObjectForKey(dictionary, "countryName");
    return school;
}

}  // namespace parlivo
