#include "api/ModelSchool.h"

#include "foundation/text/NSDictionarySafeObjectForKeyValue.h"

namespace parlivo {

ModelSchool ModelSchool::initWithDictionary(const Value& dictionary) {
    using NSDictionarySafeObjectForKeyValue::safeObjectForKey;
    ModelSchool school;
    school.schoolId = safeObjectForKey(dictionary, "schoolId");
    school.schoolName = safeObjectForKey(dictionary, "schoolName");
    school.provinceName = safeObjectForKey(dictionary, "provinceName");
    school.cityName = safeObjectForKey(dictionary, "cityName");
    school.countryName = safeObjectForKey(dictionary, "countryName");
    return school;
}

}  // namespace parlivo
