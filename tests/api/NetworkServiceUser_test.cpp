/*
 * Sends the account requests of NetworkService to a scripted test server and checks both ends: the
 * query, form or parts that went out, and what the reply changed in the signed-in user, the
 * ModelUser table and the user defaults. A test first sets the server's answer for a path, then
 * starts the request through plain, login or a block of its own and waits until a callback has
 * stored its answer. The recorded request is then read back with last. The tests of profile
 * changes log in through the server first, because accepted values are checked on that shared user
 * object and on its database row.
 */
#include "api/NetworkServiceUser.h"

#include <optional>
#include <vector>

#include "account/UtilLoginMethod.h"
#include "foundation/store/DBInit.h"
#include "foundation/store/DatabaseManager.h"
#include "foundation/text/NSStringAES.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"
#include "platform/db/SqliteQueue.h"
#include "tests/support/servers/ApiTest.h"

namespace parlivo::testing {
namespace {

class NetworkServiceUserTest : public ApiTest {
  protected:
    void SetUp() override {
        ApiTest::SetUp();
        // Login writes ModelUser rows and the tests read them back, so the database has to be set
        // up before a test body runs.
        DBInit::dbInit();
    }

    // Runs a plain operation and answers what its success block got (nullopt: accepted).
    template <class Start>
    PlainReply plain(Start start) {
        // PlainReply has an empty state of its own, meaning accepted, so the outer optional is
        // what tells "no answer yet" from "accepted".
        std::optional<PlainReply> got;
        // A failed request leaves got empty as well, so the wait below runs out and the caller
        // receives "<no answer>", which differs from an accepted reply and makes its comparison
        // fail too.
        start([&](const PlainReply& reply) { got = reply; },
              [](const HttpError& error) { ADD_FAILURE() << "request failed: " << error.description; });
        EXPECT_TRUE(eventually([&] { return got.has_value(); }));
        return got.value_or("<no answer>");
    }

    // The reply holds either the user or the server's message, and callers choose with std::get or
    // std::get_if. No failure block is passed, so a failed request shows up as the wait running
    // out.
    ModelOrMessage<std::shared_ptr<ModelUser>> login(const std::string& name, const std::string& password) {
        std::optional<ModelOrMessage<std::shared_ptr<ModelUser>>> got;
        NetworkService::requestUserLoginWithName_withPassword_success_failure(
            name, password, [&](const auto& reply) { got = reply; }, nullptr);
        EXPECT_TRUE(eventually([&] { return got.has_value(); }));
        return *got;
    }

    std::optional<ReceivedRequest> last(const std::string& endpoint) {
        return server.lastRequest(apiPath(endpoint));
    }

    // The column as stored, bypassing the record's own reads.
    static Value storedColumn(std::int32_t rowId, const std::string& column) {
        // A column name cannot be bound to a placeholder, so it is joined into the statement,
        // while the row id is bound. A missing row gives a null Value just as a null column does,
        // so callers pass the id of a row they have just read.
        const auto queue = DatabaseManager::sharedInstance()->getDBQueueWithClass(ModelUser::staticClass());
        return queue->inDatabase([&](SqliteDatabase& db) {
            auto rows = db.executeQuery("SELECT " + column + " FROM ModelUser WHERE id = ?",
                                        std::vector<Value>{rowId});
            Value stored = rows.next() ? rows.objectForColumnIndex(0) : Value();
            rows.close();
            return stored;
        });
    }
};

// The user the server returns on login. It has an imPassword but no userPassword, so a stored
// userPassword must come from the arguments of the login call.
const Value kLoginData = {{"userId", 1001},           {"loginName", "lilei"}, {"token", "api-token"},
                          {"imPassword", "im-token"}, {"name", "李雷"},       {"role", 4}};

// The password has a space and an ampersand to show that the signature covers the plain text, not
// its URL-escaped form. Name and password are joined without a separator, the key is appended, and
// the MD5 of the whole is sent as sign.
TEST_F(NetworkServiceUserTest, LoginSignsNameAndPasswordAndStoresTheUser) {
    server.on("GET", apiPath("user/login.do"), Reply::envelope(true, kLoginData));
    const auto reply = login("lilei", "pa ss&word");

    const auto* user = std::get_if<std::shared_ptr<ModelUser>>(&reply);
    ASSERT_TRUE(user);
    EXPECT_EQ((*user)->userFullName(), "李雷");
    // Compares pointers: the signed-in user is the very object handed to the success block, so
    // later changes to one are seen through the other.
    EXPECT_EQ(ConfigGlobal::loginUser(), *user);
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey("lastLoginUser"), 1001);

    const auto sent = last("user/login.do");
    EXPECT_EQ(sent->queryValue("password"), "pa ss&word");
    EXPECT_EQ(sent->queryValue("sign"),
              NSStringAES::MD5String(std::string("loginName=lileipassword=pa ss&word") + kTestSignKey));
    EXPECT_EQ(sent->queryValue("auth"), kTestAccessValue);
    EXPECT_FALSE(sent->queryValue("token"));  // nobody was signed in

    // One row; the secrets are in the keychain, not in the row.
    const auto rows = ModelUser::selectByProperty_propertyValue("userId", 1001);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ((*user)->id(), rows[0]->id());
    // The record's getters give back both secrets, while the raw columns below are null. Both
    // checks are needed: the getters alone would not reveal a secret that had also been written to
    // the table.
    EXPECT_EQ(rows[0]->userPassword(), "pa ss&word");
    EXPECT_EQ(rows[0]->imPassword(), "im-token");
    EXPECT_TRUE(storedColumn(rows[0]->id(), "userPassword").is_null());
    EXPECT_TRUE(storedColumn(rows[0]->id(), "imPassword").is_null());
}

// Starts with two rows for user 1001. After login the row inserted last is left, updated in place
// with the new name and token under its old id, and the returned user carries that id too.
TEST_F(NetworkServiceUserTest, LoginKeepsTheLastOfSeveralRowsOfTheUser) {
    for (const char* name : {"older", "later"}) {
        ModelUser row;
        row.setUserId(1001);
        row.setUserName(name);
        ASSERT_TRUE(row.insert());
    }
    // The id is noted before the login, because the login overwrites userName and the row could no
    // longer be found as "later".
    const auto laterId = ModelUser::selectByProperty_propertyValue("userName", "later").at(0)->id();
    server.on("GET", apiPath("user/login.do"), Reply::envelope(true, kLoginData));
    const auto reply = login("lilei", "pw");

    const auto rows = ModelUser::selectByProperty_propertyValue("userId", 1001);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->id(), laterId);
    EXPECT_EQ(rows[0]->userName(), "lilei");
    EXPECT_EQ(rows[0]->token(), "api-token");
    EXPECT_EQ(std::get<std::shared_ptr<ModelUser>>(reply)->id(), laterId);
}

// User 5 is signed in beforehand, so the test can tell "left alone" from "signed out". A message
// that is empty, null or blank is replaced by a general text, so the caller still gets a string
// and cannot take the refusal for a success.
TEST_F(NetworkServiceUserTest, ARefusedLoginChangesNothingAndNeverReadsAsSuccess) {
    const auto previous = signInLocally(5, "old-token");
    for (const Value& message : {Value("密码错误"), Value(""), Value(nullptr), Value("  ")}) {
        server.on("GET", apiPath("user/login.do"), Reply::envelope(false, message));
        const auto reply = login("lilei", "wrong");
        const auto* text = std::get_if<std::string>(&reply);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, message == "密码错误" ? "密码错误" : "操作失败") << message.dump();
        EXPECT_EQ(ConfigGlobal::loginUser(), previous);
    }
    // The earlier local sign-in left no row in the table, so a row found here could come only from
    // one of the refused logins.
    EXPECT_TRUE(ModelUser::all().empty());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("lastLoginUser"));
    EXPECT_EQ(last("user/login.do")->queryValue("token"), "old-token");  // still signed in
}

// Before the sign-out the row reads "pw", "im-token" and "api-token" for these three values.
// Afterwards the row is still found by its userId, but each of them reads as empty.
TEST_F(NetworkServiceUserTest, SignOutRemovesTheSecretsAndKeepsTheRow) {
    server.on("GET", apiPath("user/login.do"), Reply::envelope(true, kLoginData));
    login("lilei", "pw");
    UtilLoginMethod::clearLoginInfo();
    const auto rows = ModelUser::selectByProperty_propertyValue("userId", 1001);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->userPassword(), "");
    EXPECT_EQ(rows[0]->imPassword(), "");
    EXPECT_EQ(rows[0]->token(), "") << "the token leaves with the passwords";
}

// A zero role, gender or phase is replaced by 4, 1 or 4. The code "1234" is passed in each case
// but goes out with checkType only when checkCode is true. A checkType of 0 is then derived: 2
// when there is an email, 1 when there is a phone number.
TEST_F(NetworkServiceUserTest, RegisterFillsItsDefaultsAndTheCheckFields) {
    server.on("POST", apiPath("user/register.do"), Reply::envelope(true, nullptr));
    struct Case {
        std::string email, phone;
        int role, gender, phase;
        bool checkCode;
        int checkType;
        std::multimap<std::string, std::string> expected;  // fields beyond the fixed ones
    };
    // The third case has an email of one space, which counts as none: no email field is sent and
    // checkType becomes 1. The fourth has neither address, so both fields are absent, and its
    // explicit checkType 7 is sent unchanged.
    const std::vector<Case> cases{
        {"",
         "13800138000",
         0,
         0,
         0,
         false,
         0,
         {{"role", "4"}, {"sex", "1"}, {"phase", "4"}, {"checkCode", "0"}, {"mobilePhone", "13800138000"}}},
        {"a@b.cn",
         "",
         3,
         2,
         1,
         true,
         0,
         {{"role", "3"},
          {"sex", "2"},
          {"phase", "1"},
          {"checkCode", "1"},
          {"email", "a@b.cn"},
          {"checkType", "2"},
          {"code", "1234"}}},
        {" ",
         "13800138000",
         4,
         1,
         2,
         true,
         0,
         {{"role", "4"},
          {"sex", "1"},
          {"phase", "2"},
          {"checkCode", "1"},
          {"mobilePhone", "13800138000"},
          {"checkType", "1"},
          {"code", "1234"}}},
        {"",
         "",
         4,
         1,
         2,
         true,
         7,
         {{"role", "4"},
          {"sex", "1"},
          {"phase", "2"},
          {"checkCode", "1"},
          {"checkType", "7"},
          {"code", "1234"}}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(
            plain([&](auto success, auto failure) {
                NetworkService::
                    requestUserRegisterWithLoginName_email_mobilePhone_password_role_gender_phase_checkCode_checkType_code_success_failure(
                        "lilei", test.email, test.phone, "pw", test.role, test.gender, test.phase,
                        test.checkCode, test.checkType, "1234", success, failure);
            }),
            PlainReply());
        auto form = last("user/register.do")->form;
        // The fixed fields must appear exactly once and are then removed, so the comparison below
        // covers all that remains. An extra or repeated field makes it fail, not just a missing
        // one.
        for (const char* fixed : {"auth", "loginName", "password", "appId", "source"}) {
            EXPECT_EQ(form.count(fixed), 1u) << fixed;
            form.erase(fixed);
        }
        EXPECT_EQ(form, test.expected) << test.email << "/" << test.phone;
    }
}

// The text with an @ goes out as email; the others go out as mobilePhone, even "not-an-address",
// which is no phone number. The form size of 3 shows that the account is not sent under both
// names.
TEST_F(NetworkServiceUserTest, AnAccountGoesAsEmailOrAsMobilePhone) {
    server.on("POST", apiPath("user/sendRandCode.do"), Reply::envelope(true, nullptr));
    for (const auto& [account, field] :
         std::vector<std::pair<std::string, std::string>>{{"li@example.com", "email"},
                                                          {"13800138000", "mobilePhone"},
                                                          {"not-an-address", "mobilePhone"}}) {
        // A structured binding cannot be captured by name before C++20, so the init capture binds
        // a reference to it.
        plain([&account = account](auto success, auto failure) {
            NetworkService::requestUserCodeWithUser_withCodeType_success_failure(account, 2, success,
                                                                                 failure);
        });
        const auto sent = last("user/sendRandCode.do");
        EXPECT_EQ(sent->formValue(field), account);
        EXPECT_EQ(sent->formValue("type"), "2");
        EXPECT_EQ(sent->form.size(), 3u);  // type, the account, auth
    }
}

// The parameters use the server's field names, while key names the column of the local record that
// takes the value: "nickName" is sent, "userNickName" is written. A refusal must leave the record
// as it was.
TEST_F(NetworkServiceUserTest, AProfileUpdateWritesTheNamedColumnOnlyWhenAccepted) {
    server.on("GET", apiPath("user/login.do"), Reply::envelope(true, kLoginData));
    const auto user = std::get<std::shared_ptr<ModelUser>>(login("lilei", "pw"));

    server.on("POST", apiPath("user/updateUser.do"), Reply::envelope(false, "昵称不合法"));
    EXPECT_EQ(plain([&](auto success, auto failure) {
                  NetworkService::requestUpdateUserInfoWithParams_key_success_failure(
                      {{"nickName", "小雷"}}, "userNickName", success, failure);
              }),
              PlainReply("昵称不合法"));
    EXPECT_EQ(user->userNickName(), "");

    server.on("POST", apiPath("user/updateUser.do"), Reply::envelope(true, nullptr));
    EXPECT_EQ(plain([&](auto success, auto failure) {
                  NetworkService::requestUpdateUserInfoWithParams_key_success_failure({{"sex", "2"}}, "sex",
                                                                                      success, failure);
              }),
              PlainReply());
    // The parameter was the text "2", and both the object in memory and its row now hold the
    // number 2.
    EXPECT_EQ(user->sex(), 2u);
    EXPECT_EQ(ModelUser::selectByProperty_propertyValue("userId", 1001).at(0)->sex(), 2u);
    EXPECT_EQ(last("user/updateUser.do")->formValue("userId"), "1001");

    // A key that is not a column of the record, or its row key, is refused before sending.
    const auto sentBefore = requestsTo("user/updateUser.do");
    // "nickName" is refused here although it is a valid server field, because the record has no
    // column of that name. Each refusal arrives through the failure block, and the unchanged
    // request count below shows that nothing was sent.
    for (const char* key : {"id", "nickName", "userId; DROP TABLE ModelUser"}) {
        std::optional<HttpError> error;
        NetworkService::requestUpdateUserInfoWithParams_key_success_failure(
            {{"nickName", "x"}}, key, [](const PlainReply&) { ADD_FAILURE() << "not refused"; },
            [&](const HttpError& e) { error = e; });
        EXPECT_TRUE(eventually([&] { return error.has_value(); })) << key;
    }
    EXPECT_EQ(requestsTo("user/updateUser.do"), sentBefore);
}

// Three accepted changes in a row, each filling the user from a different source: the avatar
// address from the reply's data, the school id and the account from the request's own arguments.
TEST_F(NetworkServiceUserTest, AvatarSchoolAndAccountChangesCopyTheAcceptedValues) {
    server.on("GET", apiPath("user/login.do"), Reply::envelope(true, kLoginData));
    const auto user = std::get<std::shared_ptr<ModelUser>>(login("lilei", "pw"));
    server.on("POST", apiPath("user/uploadHeadPic.do"), Reply::envelope(true, "http://img/head.jpg"));
    server.on("POST", apiPath("user/updateUserSchool.do"), Reply::envelope(true, nullptr));
    server.on("POST", apiPath("user/updatePhoneOrEmailByCode.do"), Reply::envelope(true, nullptr));

    plain([&](auto success, auto failure) {
        NetworkService::requestUploadUserAvatarWithImageData_success_failure({0xff, 0xd8}, success, failure);
    });
    const auto upload = last("user/uploadHeadPic.do");
    const auto* picture = upload->part("headPicFile");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->fileName, "headPicFile");
    plain([&](auto success, auto failure) {
        NetworkService::requestUpdateUserSchoolWithId_success_failure("77", success, failure);
    });
    plain([&](auto success, auto failure) {
        NetworkService::requestUpdatePhoneOrEmailByCode_psd_account_success_failure(
            "9876", "pw", "li@example.com", success, failure);
    });

    // Read after all three requests, so a later save that dropped an earlier change would be
    // noticed. The loop then holds the object in memory and the stored row to the same values:
    // "77" became the number 77, and the account with an @ went to email, leaving mobilePhone
    // empty.
    const auto row = ModelUser::selectByProperty_propertyValue("userId", 1001).at(0);
    for (const auto* record : {user.get(), row.get()}) {
        EXPECT_EQ(record->userAvatar(), "http://img/head.jpg");
        EXPECT_EQ(record->schoolId(), 77);
        EXPECT_EQ(record->email(), "li@example.com");
        EXPECT_EQ(record->mobilePhone(), "");
    }
}

TEST_F(NetworkServiceUserTest, SchoolListSendsNameOnlyWhenGivenAndReadsTheSchools) {
    server.on("GET", apiPath("school/getSchoolList.do"),
              Reply::json({{"success", 1},
                           {"data",
                            {{"schoolList",
                              {{{"schoolId", 12}, {"schoolName", "实验小学"}, {"provinceName", "江苏"}},
                               {{"schoolName", "无编号学校"}}}}}}}));
    // Three states are needed: no answer yet, an answer without a usable list, and an answer with
    // the schools. The outer optional covers the first, the inner one the other two.
    std::optional<std::optional<std::vector<ModelSchool>>> got;
    auto list = [&](const std::string& name, int page) {
        // Without the reset, the wait below would end at once on the answer of the previous call.
        got.reset();
        NetworkService::requestSchoolListWithName_countyCode_phase_page_success_failure(
            name, "320102", 2, page, [&](const auto& schools) { got = schools; }, nullptr);
        EXPECT_TRUE(eventually([&] { return got.has_value(); }));
        return last("school/getSchoolList.do");
    };
    auto sent = list("", 1);
    EXPECT_FALSE(sent->queryValue("name"));
    sent = list("实验", 2);
    EXPECT_EQ(sent->queryValue("name"), "实验");
    EXPECT_EQ(sent->queryValue("page"), "2");
    EXPECT_EQ(sent->queryValue("countyCode"), "320102");
    ASSERT_TRUE(got->has_value());
    ASSERT_EQ((*got)->size(), 2u);
    // The server sends the id as the number 12 and the model holds it as text. A school without an
    // id is kept in the list with an empty one.
    EXPECT_EQ((**got)[0].schoolId, "12");
    EXPECT_EQ((**got)[1].schoolId, "");

    // A refusal whose data is a text instead of an object still reaches the success block, with
    // the inner optional empty.
    server.on("GET", apiPath("school/getSchoolList.do"), Reply::json({{"success", 0}, {"data", "no"}}));
    list("", 1);
    EXPECT_FALSE(got->has_value());
}

}  // namespace
}  // namespace parlivo::testing
