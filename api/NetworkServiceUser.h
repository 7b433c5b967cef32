#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiCallbacks.h"
#include "api/ModelSchool.h"
#include "api/UploadImage.h"
#include "platform/core/Value.h"

namespace parlivo {

class ModelUser;

// The account operations: sign-in, verification codes, registration, passwords, the profile,
// schools and the teacher audit. The account of an operation is sent as "email" when it is an
// e-mail address, otherwise as "mobilePhone". Blocks run on the main thread.
class NetworkServiceUser {
  public:
    using DetailSuccess = std::function<void(const std::optional<Value>& detail)>;
    using SchoolListSuccess = std::function<void(const std::optional<std::vector<ModelSchool>>& schools)>;

    // Signs in, stores the user (one row per userId) and "lastLoginUser", and makes it the
    // login user; a refusal changes nothing and answers the server's message. A sign-out while
    // the reply is on its way wins: the reply then changes nothing and neither block runs.
    static void requestUserLoginWithName_withPassword_success_failure(const std::string& name,
                                                                      const std::string& password,
                                                                      ModelSuccess<ModelUser> success,
                                                                      ErrorBlock failure);
    static void requestUserCodeWithUser_withCodeType_success_failure(const std::string& account,
                                                                     std::int32_t codeType,
                                                                     PlainSuccess success,
                                                                     ErrorBlock failure);
    static void requestCheckCodeWithUser_withCodeType_withCode_success_failure(const std::string& account,
                                                                               std::int32_t codeType,
                                                                               const std::string& code,
                                                                               PlainSuccess success,
                                                                               ErrorBlock failure);
    // A role, gender or phase of 0 is sent as 4, 1 and 4; "checkType" and "code" go only with
    // checkCode, a checkType of 0 being worked out from the account given.
    static void
    requestUserRegisterWithLoginName_email_mobilePhone_password_role_gender_phase_checkCode_checkType_code_success_failure(
        const std::string& loginName, const std::string& email, const std::string& mobilePhone,
        const std::string& password, std::int32_t role, std::int32_t gender, std::int32_t phase,
        bool checkCode, std::int32_t checkType, const std::string& code, PlainSuccess success,
        ErrorBlock failure);
    static void requestResetPasswordWithUser_withPassword_success_failure(const std::string& account,
                                                                          const std::string& password,
                                                                          PlainSuccess success,
                                                                          ErrorBlock failure);
    // The terms of service.
    static void requestRegisterServiceWithSuccess_failure(TextSuccess success, ErrorBlock failure);
    static void requestChangePsdWithOldPsd_newPsd_success_failure(const std::string& oldPassword,
                                                                  const std::string& newPassword,
                                                                  PlainSuccess success, ErrorBlock failure);
    // On success the login user's e-mail or phone (by the account's kind) becomes the account.
    static void requestUpdatePhoneOrEmailByCode_psd_account_success_failure(const std::string& code,
                                                                            const std::string& password,
                                                                            const std::string& account,
                                                                            PlainSuccess success,
                                                                            ErrorBlock failure);
    static void requestUpdateCodeWithUser_success_failure(const std::string& account, PlainSuccess success,
                                                          ErrorBlock failure);
    // Sends one profile field; on success the login user's property named by `key` takes the
    // field's value. A key that is not a column of the user record (or is its row key) is
    // refused before anything is sent.
    static void requestUpdateUserInfoWithParams_key_success_failure(const Value& params,
                                                                    const std::string& key,
                                                                    PlainSuccess success, ErrorBlock failure);
    static void requestUploadUserAvatarWithImageData_success_failure(const Data& imageData,
                                                                     PlainSuccess success,
                                                                     ErrorBlock failure);
    static void requestSchoolListWithName_countyCode_phase_page_success_failure(
        const std::string& name, const std::string& countyCode, std::int32_t phase, std::int32_t page,
        SchoolListSuccess success, ErrorBlock failure);
    static void requestUpdateUserSchoolWithId_success_failure(const std::string& schoolId,
                                                              PlainSuccess success, ErrorBlock failure);
    static void requestCheckAuditInfo_failure(TextSuccess success, ErrorBlock failure);
    static void requestAuditInfoDetail_failure(DetailSuccess success, ErrorBlock failure);
    static void requestSubmitAuditInfoWithImgs_parmas_success_failure(const std::vector<UploadImage>& imgs,
                                                                      const Value& parmas,
                                                                      PlainSuccess success,
                                                                      ErrorBlock failure);

  protected:
    ~NetworkServiceUser() = default;
};

}  // namespace parlivo
