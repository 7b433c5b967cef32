/*
 * Checks how a user object is filled from the data of a sign-in reply. The password comes from the
 * caller, as typed, and the other properties from the reply's keys. Values of a loose type are
 * converted, and missing ones leave the property at the zero or empty text of a new user, so no
 * reply shape here makes the filling fail.
 */
#include "foundation/ModelUser.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

// These defaults are also what a missing reply key leaves behind, so the tests below rely on them.
TEST(ModelUserTest, ANewUserIsTheEmptyUser) {
    const ModelUser user;
    EXPECT_EQ(user.id(), 0);
    EXPECT_EQ(user.userId(), 0);
    EXPECT_EQ(user.userRole(), 0);
    EXPECT_EQ(user.schoolId(), 0);
    EXPECT_EQ(user.phase(), 0u);
    EXPECT_EQ(user.sex(), 0u);
    EXPECT_EQ(user.userName(), "");
    EXPECT_EQ(user.token(), "");
    EXPECT_EQ(user.userPassword(), "");
}

TEST(ModelUserTest, FillsEveryPropertyFromTheSignInReply) {
    // Every value is different, so a key read into the wrong property shows. Several keys and
    // properties differ in name: "role" fills userRole, "loginName" userName, "headUrl" userAvatar
    // and "euserId" userThirdPartId.
    const Value data = Value::parse(R"({
        "userId": 1001, "role": 4, "loginName": "lilei", "nickName": "雷", "headUrl": "http://h/p.png",
        "euserId": "e-9", "name": "李雷", "vdxUserid": "v-7", "imId": "im1001", "imPassword": "imtoken",
        "token": "apitoken", "email": "li@example.com", "mobilePhone": "13800138000", "qq": "10001",
        "weixin": "wx", "phase": 2, "grade": "三年级", "schoolName": "实验小学", "schoolId": 77, "sex": 1})");
    const auto user = ModelUser::userWithLoginData(data, "typed pass");
    // The id belongs to the database row and not to the reply, so it stays 0 until the user is
    // stored.
    EXPECT_EQ(user->id(), 0);
    EXPECT_EQ(user->userPassword(), "typed pass");
    EXPECT_EQ(user->userId(), 1001);
    EXPECT_EQ(user->userRole(), 4);
    EXPECT_EQ(user->userName(), "lilei");
    EXPECT_EQ(user->userNickName(), "雷");
    EXPECT_EQ(user->userAvatar(), "http://h/p.png");
    EXPECT_EQ(user->userThirdPartId(), "e-9");
    EXPECT_EQ(user->userFullName(), "李雷");
    EXPECT_EQ(user->vdxUserid(), "v-7");
    EXPECT_EQ(user->imId(), "im1001");
    EXPECT_EQ(user->imPassword(), "imtoken");
    EXPECT_EQ(user->token(), "apitoken");
    EXPECT_EQ(user->email(), "li@example.com");
    EXPECT_EQ(user->mobilePhone(), "13800138000");
    EXPECT_EQ(user->qq(), "10001");
    EXPECT_EQ(user->weixin(), "wx");
    EXPECT_EQ(user->phase(), 2u);
    EXPECT_EQ(user->grade(), "三年级");
    EXPECT_EQ(user->schoolName(), "实验小学");
    EXPECT_EQ(user->schoolId(), 77);
    EXPECT_EQ(user->sex(), 1u);
}

TEST(ModelUserTest, ReadsLooseReplyValues) {
    // Numbers are read from the leading digits of their text, so "12abc" gives 12 and 3.9 gives 3
    // without rounding. JSON null counts as missing, but the quoted "null" is kept as a token.
    const Value data = Value::parse(R"({"userId": "42", "headUrl": null, "schoolId": "12abc", "sex": "x2",
                                        "phase": 3.9, "qq": 10001, "token": "null"})");
    const auto user = ModelUser::userWithLoginData(data, "");
    EXPECT_EQ(user->userId(), 42);      // a number sent as text
    EXPECT_EQ(user->userAvatar(), "");  // null
    EXPECT_EQ(user->userRole(), 0);     // missing
    EXPECT_EQ(user->userName(), "");    // missing
    EXPECT_EQ(user->schoolId(), 12);    // leading digits only
    EXPECT_EQ(user->sex(), 0u);         // no leading digits
    EXPECT_EQ(user->phase(), 3u);       // "3.9" ends at the point
    EXPECT_EQ(user->qq(), "10001");     // a number read as text
    EXPECT_EQ(user->token(), "null");   // the text "null" is a text
}

TEST(ModelUserTest, AReplyWithoutDataGivesTheEmptyUser) {
    // Null, an empty object and a plain text where an object is expected all give the empty user
    // without an error.
    for (const Value& data : {Value(), Value::object(), Value("oops")}) {
        const auto user = ModelUser::userWithLoginData(data, "pw");
        EXPECT_EQ(user->userId(), 0) << data.dump();
        EXPECT_EQ(user->token(), "");
        // The password does not depend on the reply, so it is set even when there is no usable
        // data.
        EXPECT_EQ(user->userPassword(), "pw");
    }
}

}  // namespace
}  // namespace parlivo
