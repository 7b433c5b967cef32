#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/store/Model.h"
#include "platform/core/Value.h"

namespace parlivo {

// The record of one user account: server ids, names, role, contact data, school, the API
// token, the messaging account and the password as typed at sign-in; one row per user who
// signed in on the device. A newly created instance is the empty user: every text empty, every
// number 0 (userId 0 means nobody).
//
// The three secrets, `userPassword`, `imPassword` and the API `token`, never reach the
// database: their columns stay NULL, and every write of the record (insert, insertAll,
// updateByProperty_propertyValue) puts them instead in the keychain item of the user (service
// "com.parlivo.app.user", account the userId as text), from which a record read from the table
// gets them back. Deleting a user's last row removes the item. The class operations that set
// columns by name (updateByProperty_propertyValue_keyValue, updateByWHERE...,
// updateByPropertyMaps...) bind what they are given and are not for the secrets.
class ModelUser final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(ModelUser,
        (i, id, setId),
        (NSString, userPassword, setUserPassword),
        (i, userId, setUserId),
        (i, userRole, setUserRole),
        (NSString, userName, setUserName),
        (NSString, userNickName, setUserNickName),
        (NSString, userAvatar, setUserAvatar),
        (NSString, userThirdPartId, setUserThirdPartId),
        (NSString, userFullName, setUserFullName),
        (NSString, vdxUserid, setVdxUserid),
        (NSString, imId, setImId),
        (NSString, imPassword, setImPassword),
        (NSString, token, setToken),
        (NSString, email, setEmail),
        (NSString, mobilePhone, setMobilePhone),
        (NSString, qq, setQq),
        (NSString, weixin, setWeixin),
        (Q, phase, setPhase),
        (NSString, grade, setGrade),
        (NSString, schoolName, setSchoolName),
        (i, schoolId, setSchoolId),
        (Q, sex, setSex))
    // clang-format on

    // The user built from the sign-in reply's "data" object and the password as typed. Every
    // field is read as text with the tolerant lookup, so a missing key or a null leaves its
    // property empty or 0; numbers take the integer value of the text's leading digits.
    static std::shared_ptr<ModelUser> userWithLoginData(const Value& data, const std::string& password);

    // Deletes the row; when no row of this userId is left, the user's keychain item goes too.
    bool delete_() const;
    // Removes the user's keychain item (every secret) and blanks the secret columns of the
    // user's rows, which stay: a signed-out user's password and token are nowhere on the device.
    static void forgetSecretsOfUserId(std::int32_t userId);

  protected:
    bool keepsOutOfDatabase(const std::string& name) const override;
    void storeOutsideDatabase(const std::string& name, const Value& value) const override;
    void didLoadFromResultSet() override;
};

}  // namespace parlivo
