/*
 * Carries out the account operations as HTTP requests and hands their results to the caller's
 * blocks. A method builds its parameters, adds the login user's id where the server needs it, and
 * passes them to get, post or the upload call. Operations that answer plain success go through
 * plainHandler, some with an extra step that copies the accepted change into the login user; the
 * others read the reply envelope themselves. The login user in ConfigGlobal is the shared state,
 * and updateLoginUser keeps its stored row in step with it. Sign-in alone signs its parameters and
 * drops a reply overtaken by a sign-out.
 */
#include "api/NetworkServiceUser.h"

#include "account/UtilLoginMethod.h"
#include "api/ApiRequest.h"
#include "api/EndpointPaths.h"
#include "api/ReplyEnvelope.h"
#include "api/SignRequestParameters.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"
#include "foundation/text/NSStringValid.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"

namespace parlivo {

namespace {

using NSDictionarysafeObjectForKeyValue::safeObjectForKey;

// A text parameter that is sent only when given: present, not "null", not blank.
bool isGiven(const std::string& value) {
    // The comparison with "null" is exact, so "NULL" counts as given and is sent as it stands.
    return value != "null" && !text::isBlank(value);
}

// Whatever fails the e-mail test goes out as "mobilePhone"; nothing here checks that it looks like
// a phone number. requestUpdatePhoneOrEmailByCode repeats the same test to pick the stored column,
// so the two must change together.
void addAccount(Value& parameters, const std::string& account) {
    parameters[NSStringValid::validateEmail(account) ? "email" : "mobilePhone"] = account;
}

using apirequest::plainHandler;

void post(const std::string& path, const Value& parameters, apirequest::ReplyHandler handler,
          ErrorBlock failure) {
    apirequest::send(path, parameters, "POST", std::move(handler), std::move(failure));
}

void get(const std::string& path, const Value& parameters, apirequest::ReplyHandler handler,
         ErrorBlock failure) {
    apirequest::send(path, parameters, "GET", std::move(handler), std::move(failure));
}

// Sets one property of the login user and writes the same column of its row.
void updateLoginUser(const std::string& property, const Value& value) {
    // The reply can arrive when nobody is signed in; the change is then not written locally.
    if (const auto user = ConfigGlobal::loginUser()) {
        user->setValueForKey(property, value);
        // The column gets the value read back from the record, not the one passed in, so record
        // and row agree on whatever form setValueForKey gave it. That is why the property is set
        // first.
        user->updateByProperty_propertyValue(property, user->valueForKey(property));
    }
}

// Keeps one row per userId: the user's only row, or the last of several, takes the new values
// and the new record takes that row's key.
void storeSignedInUser(const std::shared_ptr<ModelUser>& user) {
    // The record built from a sign-in reply is matched by userId, because the row key is local and
    // is only learnt from the stored rows.
    auto rows = ModelUser::selectByProperty_propertyValue("userId", user->userId());
    if (rows.empty()) {
        user->insert();
        // Reads the row back after the insert to learn its key. If nothing is found, the record
        // keeps the key it had.
        rows = ModelUser::selectByProperty_propertyValue("userId", user->userId());
        if (!rows.empty()) {
            user->setId(rows.back()->id());
        }
        return;
    }
    // Deletes all rows but the last: with three rows, indexes 0 and 1 go and 2 stays. Writing the
    // test as index + 1 avoids subtracting from an unsigned size.
    for (std::size_t index = 0; index + 1 < rows.size(); ++index) {
        rows[index]->delete_();
    }
    // The key is taken over before the columns are written, so that the new record stands for the
    // surviving row from here on.
    user->setId(rows.back()->id());
    // The dictionary is held in a named variable because items() only refers to the object it
    // walks, which must outlive the loop.
    const Value properties = user->toDictionary();
    for (const auto& [name, value] : properties.items()) {
        // The key was just adopted from the row, so it is not written back as an ordinary column.
        if (name != "id") {
            user->updateByProperty_propertyValue(name, value);
        }
    }
}

}  // namespace

// Both refusals and signed-in users arrive through success, as a text or a ModelUser; failure is
// kept for requests that got no usable reply.
void NetworkServiceUser::requestUserLoginWithName_withPassword_success_failure(
    const std::string& name, const std::string& password, ModelSuccess<ModelUser> success,
    ErrorBlock failure) {
    const Value parameters = signRequestParameters({{"loginName", name}, {"password", password}});
    // Takes the sign-out count before sending and compares it when the answer comes. A count also
    // catches a sign-out followed by another sign-in, which a "signed in" flag would miss:
    // captured at 3 and found at 4, the reply is dropped.
    const auto signedOutSinceSent = [signOuts = UtilLoginMethod::signOutCount()] {
        return UtilLoginMethod::signOutCount() != signOuts;
    };
    get(
        endpoint::kSignIn, parameters,
        [password, success = std::move(success), signedOutSinceSent](const Value& body) {
            // Tested before the reply is read, so that a late refusal is as silent as a late
            // success.
            if (signedOutSinceSent()) {
                return;
            }
            if (!ReplyEnvelope::succeeded(body)) {
                if (success) {
                    // The text is not blank even when the server gave no reason, since
                    // refusalMessage puts kBlankRefusal in its place.
                    success(ReplyEnvelope::refusalMessage(body));
                }
                return;
            }
            // An accepted reply without "data" passes a null value on to userWithLoginData.
            const Value data = body.is_object() ? body.value("data", Value()) : Value();
            // The password is handed over with the reply's data because the sign-in at launch
            // sends the stored record's userPassword again.
            auto user = ModelUser::userWithLoginData(data, password);
            // AppDelegate::extractLoginData looks up the stored user by this id at the next start.
            UserDefaults::standardUserDefaults().setInteger("lastLoginUser", user->userId());
            // Storing comes before setLoginUser: the record must have its row key by the time it
            // is the login user, because updateLoginUser then writes single columns through it.
            storeSignedInUser(user);
            ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
            if (success) {
                success(user);
            }
        },
        [failure = std::move(failure), signedOutSinceSent](const HttpError& error) {
            // A network failure is held back after a sign-out too, so the caller must not count on
            // one of the blocks running.
            if (failure && !signedOutSinceSent()) {
                failure(error);
            }
        });
}

// Sends codeType unchanged as "type". Nothing stored depends on the answer, so plainHandler gets
// no extra step.
void NetworkServiceUser::requestUserCodeWithUser_withCodeType_success_failure(const std::string& account,
                                                                              std::int32_t codeType,
                                                                              PlainSuccess success,
                                                                              ErrorBlock failure) {
    Value parameters = {{"type", codeType}};
    addAccount(parameters, account);
    post(endpoint::kSendCode, parameters, plainHandler(std::move(success)), std::move(failure));
}

// Takes the same account and type as the request for a code, plus the code entered. Only the
// server judges the code; the result changes no local state.
void NetworkServiceUser::requestCheckCodeWithUser_withCodeType_withCode_success_failure(
    const std::string& account, std::int32_t codeType, const std::string& code, PlainSuccess success,
    ErrorBlock failure) {
    Value parameters = {{"type", codeType}};
    addAccount(parameters, account);
    parameters["code"] = code;
    post(endpoint::kCheckCode, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceUser::
    requestUserRegisterWithLoginName_email_mobilePhone_password_role_gender_phase_checkCode_checkType_code_success_failure(
        const std::string& loginName, const std::string& email, const std::string& mobilePhone,
        const std::string& password, std::int32_t role, std::int32_t gender, std::int32_t phase,
        bool checkCode, std::int32_t checkType, const std::string& code, PlainSuccess success,
        ErrorBlock failure) {
    Value parameters = {{"loginName", loginName},
                        {"password", password},
                        {"role", role == 0 ? 4 : role},
                        {"sex", gender == 0 ? 1 : gender}};
    // An account that was not given is left out altogether, so the server sees a missing key and
    // not an empty or "null" text.
    if (isGiven(email)) {
        parameters["email"] = email;
    }
    if (isGiven(mobilePhone)) {
        parameters["mobilePhone"] = mobilePhone;
    }
    parameters["phase"] = phase == 0 ? 4 : phase;
    // The flag itself is sent even when false; only the two fields that go with it depend on it.
    parameters["checkCode"] = checkCode;
    if (checkCode) {
        // Only a checkType of 0 is worked out, with the e-mail going first: e-mail and phone both
        // given make 2, a phone alone makes 1, and neither leaves 0, which is sent as it is. A
        // value chosen by the caller is kept, whichever accounts are given.
        if (checkType == 0) {
            checkType = isGiven(email) ? 2 : (isGiven(mobilePhone) ? 1 : 0);
        }
        parameters["checkType"] = checkType;
        parameters["code"] = code;
    }
    // These two values are the same for each registration and cannot be set by the caller.
    parameters["appId"] = "ios";
    parameters["source"] = 5;
    post(endpoint::kRegister, parameters, plainHandler(std::move(success)), std::move(failure));
}

// The account alone names the user here, with no userId, so the request does not depend on anyone
// being signed in.
void NetworkServiceUser::requestResetPasswordWithUser_withPassword_success_failure(
    const std::string& account, const std::string& password, PlainSuccess success, ErrorBlock failure) {
    Value parameters = Value::object();
    addAccount(parameters, account);
    parameters["password"] = password;
    post(endpoint::kResetPassword, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceUser::requestRegisterServiceWithSuccess_failure(TextSuccess success, ErrorBlock failure) {
    get(
        endpoint::kTermsOfService, Value::object(),
        [success = std::move(success)](const Value& body) {
            if (success) {
                // A refusal answers nullopt, while an accepted reply whose "data" is missing
                // answers a blank text, so the caller can tell the two apart.
                success(ReplyEnvelope::succeeded(body) ? std::optional(safeObjectForKey(body, "data"))
                                                       : std::nullopt);
            }
        },
        std::move(failure));
}

void NetworkServiceUser::requestChangePsdWithOldPsd_newPsd_success_failure(const std::string& oldPassword,
                                                                           const std::string& newPassword,
                                                                           PlainSuccess success,
                                                                           ErrorBlock failure) {
    // Here the user is named by id, not by e-mail or phone, and the id is read when the request is
    // built.
    const Value parameters = {
        {"userId", ConfigGlobal::loginUserId()}, {"oldPassword", oldPassword}, {"password", newPassword}};
    post(endpoint::kChangePassword, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceUser::requestUpdatePhoneOrEmailByCode_psd_account_success_failure(
    const std::string& code, const std::string& password, const std::string& account, PlainSuccess success,
    ErrorBlock failure) {
    Value parameters = {{"userId", ConfigGlobal::loginUserId()}, {"password", password}, {"code", code}};
    addAccount(parameters, account);
    // The same test as in addAccount, so the column changed locally is the one whose key was sent.
    // It is worked out now and captured by value, because the reply comes after this method has
    // returned.
    const std::string property = NSStringValid::validateEmail(account) ? "email" : "mobilePhone";
    post(endpoint::kChangeAccount, parameters,
         plainHandler(std::move(success),
                      [property, account](const Value&) { updateLoginUser(property, account); }),
         std::move(failure));
}

// Sends only the account; the userId, password and code follow in requestUpdatePhoneOrEmailByCode.
void NetworkServiceUser::requestUpdateCodeWithUser_success_failure(const std::string& account,
                                                                   PlainSuccess success, ErrorBlock failure) {
    Value parameters = Value::object();
    addAccount(parameters, account);
    post(endpoint::kSendChangeCode, parameters, plainHandler(std::move(success)), std::move(failure));
}

void NetworkServiceUser::requestUpdateUserInfoWithParams_key_success_failure(const Value& params,
                                                                             const std::string& key,
                                                                             PlainSuccess success,
                                                                             ErrorBlock failure) {
    // The key names the stored column that the reply writes: only the record's own columns,
    // and never its row key.
    if (key == "id" || !ModelUser::staticClass().indexOf(key) || !params.is_object() || params.empty()) {
        // The refusal is posted to the main loop so that failure runs after this method has
        // returned, as it would for a request that went out. The blocks and the key are captured
        // by value for that reason.
        MainLoop::main().post([failure = std::move(failure), key] {
            if (failure) {
                failure(HttpError{
                    kHttpErrorDomain, kHttpErrorUnknown, "not a profile field: " + key, {}, {}, {}});
            }
        });
        return;
    }
    // The value is that of the first entry of params, whatever its name, so params should hold a
    // single field. The key names the local column and may differ from the name sent: {"sex": 2}
    // with a key of "gender" would send sex and write 2 to gender.
    const Value value = params.begin().value();
    Value parameters = params;
    // Replaces any "userId" the caller put in, and does so on a copy, since params is the
    // caller's.
    parameters["userId"] = ConfigGlobal::loginUserId();
    post(endpoint::kUpdateProfile, parameters,
         plainHandler(std::move(success), [key, value](const Value&) { updateLoginUser(key, value); }),
         std::move(failure));
}

void NetworkServiceUser::requestUploadUserAvatarWithImageData_success_failure(const Data& imageData,
                                                                              PlainSuccess success,
                                                                              ErrorBlock failure) {
    // Sends the picture as one part that uses the same text for field and file name. The value
    // then stored as userAvatar is the "data" text of the reply, not anything made from the local
    // image.
    apirequest::upload(endpoint::kUploadAvatar, {{imageData, "headPicFile", "headPicFile"}},
                       {{"userId", ConfigGlobal::loginUserId()}},
                       plainHandler(std::move(success),
                                    [](const Value& body) {
                                        updateLoginUser("userAvatar", safeObjectForKey(body, "data"));
                                    }),
                       std::move(failure));
}

void NetworkServiceUser::requestSchoolListWithName_countyCode_phase_page_success_failure(
    const std::string& name, const std::string& countyCode, std::int32_t phase, std::int32_t page,
    SchoolListSuccess success, ErrorBlock failure) {
    Value parameters = {{"countyCode", countyCode},
                        {"phase", phase},
                        {"userId", ConfigGlobal::loginUserId()},
                        {"page", page}};
    // An empty name is left out, so the request carries no name condition.
    if (!name.empty()) {
        parameters["name"] = name;
    }
    get(
        endpoint::kSchoolList, parameters,
        [success = std::move(success)](const Value& body) {
            if (!success) {
                return;
            }
            // From here on, nullopt means the server refused and an empty list means it accepted
            // but named no schools; screens can treat them differently. "success" is read as an
            // integer here, not as the boolean used at sign-in.
            if (!ReplyEnvelope::succeededAsInteger(body)) {
                success(std::nullopt);
                return;
            }
            std::vector<ModelSchool> schools;
            const Value data = body.value("data", Value());
            // A missing or wrongly typed "schoolList" is passed over without an error and ends as
            // the empty list.
            if (data.is_object() && data.contains("schoolList") && data["schoolList"].is_array()) {
                for (const auto& entry : data["schoolList"]) {
                    schools.push_back(ModelSchool::initWithDictionary(entry));
                }
            }
            success(schools);
        },
        std::move(failure));
}

void NetworkServiceUser::requestUpdateUserSchoolWithId_success_failure(const std::string& schoolId,
                                                                       PlainSuccess success,
                                                                       ErrorBlock failure) {
    // The id travels as text but is kept as a number in the login user: "1024" is sent, and 1024
    // is written to schoolId.
    post(endpoint::kSetSchool, {{"userId", ConfigGlobal::loginUserId()}, {"schoolId", schoolId}},
         plainHandler(std::move(success),
                      [schoolId](const Value&) { updateLoginUser("schoolId", text::intValue(schoolId)); }),
         std::move(failure));
}

void NetworkServiceUser::requestCheckAuditInfo_failure(TextSuccess success, ErrorBlock failure) {
    get(
        endpoint::kAuditStatus, {{"userId", ConfigGlobal::loginUserId()}},
        [success = std::move(success)](const Value& body) {
            if (success) {
                // As with the terms of service, nullopt stands for a refusal, but "success" is
                // read as an integer.
                success(ReplyEnvelope::succeededAsInteger(body)
                            ? std::optional(safeObjectForKey(body, "data"))
                            : std::nullopt);
            }
        },
        std::move(failure));
}

void NetworkServiceUser::requestAuditInfoDetail_failure(DetailSuccess success, ErrorBlock failure) {
    get(
        endpoint::kAuditDetails, {{"userId", ConfigGlobal::loginUserId()}},
        [success = std::move(success)](const Value& body) {
            if (success) {
                // Hands on "data" undecoded. An accepted reply without it gives an optional that
                // holds a null value, which is not the same as the nullopt of a refusal, so
                // callers must test both.
                success(ReplyEnvelope::succeededAsInteger(body) ? std::optional(body.value("data", Value()))
                                                                : std::nullopt);
            }
        },
        std::move(failure));
}

// Passes images and parameters through untouched. Unlike the avatar upload it adds no userId, so
// the caller must put in whatever the server needs to know the user.
void NetworkServiceUser::requestSubmitAuditInfoWithImgs_parmas_success_failure(
    const std::vector<UploadImage>& imgs, const Value& parmas, PlainSuccess success, ErrorBlock failure) {
    apirequest::upload(endpoint::kSubmitAudit, imgs, parmas, plainHandler(std::move(success)),
                       std::move(failure));
}

}  // namespace parlivo
