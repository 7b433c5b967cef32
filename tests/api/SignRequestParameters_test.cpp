/*
 * Checks the sign that signRequestParameters adds to request parameters: the MD5 of the key=value
 * pairs, joined without separators in key order, followed by the constant that SetUp stores in the
 * settings. The result holds the values as text, with null as an empty string.
 */
#include "api/SignRequestParameters.h"

#include "foundation/text/NSStringAES.h"
#include "platform/core/Settings.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

constexpr const char* kConstant = "0123456789abcdef0123456789abcdef";

class SignRequestParametersTest : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        Settings::shared().set(kContentSignKeySetting, kConstant);
    }
};

TEST_F(SignRequestParametersTest, SignsThePairsInCaseInsensitiveKeyOrder) {
    const Value input = {{"user_eid", 42},  {"timestamp", "1772416800"},
                         {"mode", "all"},   {"device_type", "mobile"},
                         {"device", "D-1"}, {"Zone", "cn"},
                         {"id", "B12"},     {"app_id", "ios"},
                         {"_v", "2"},       {"note", nullptr}};
    // The order matches a comparison in lower case: "_" (95) comes before "a" (97) but after "Z"
    // (90), so folding to upper case would move "_v" to the end.
    const Value signedParameters = signRequestParameters(input);

    // "_" before letters; "device" before "device_type"; "Zone" after "timestamp", not first.
    const std::string expectedText =
        std::string("_v=2app_id=iosdevice=D-1device_type=mobileid=B12mode=allnote=") +
        "timestamp=1772416800user_eid=42Zone=cn" + kConstant;
    EXPECT_EQ(signedParameters["sign"], NSStringAES::MD5String(expectedText));
    EXPECT_EQ(signedParameters["user_eid"], "42");
    EXPECT_EQ(signedParameters["note"], "");
    EXPECT_EQ(signedParameters.size(), input.size() + 1);
    EXPECT_EQ(input["user_eid"], 42);  // the input stays as it was
}

TEST_F(SignRequestParametersTest, EmptyInputAndCallersOwnSign) {
    // With no pairs, the constant alone is hashed.
    EXPECT_EQ(signRequestParameters(Value::object()), (Value{{"sign", NSStringAES::MD5String(kConstant)}}));

    // A sign from the caller is hashed like any other pair and then overwritten by the result.
    const Value withSign = signRequestParameters({{"sign", "mine"}, {"id", "B12"}});
    EXPECT_EQ(withSign["sign"], NSStringAES::MD5String(std::string("id=B12sign=mine") + kConstant));
    EXPECT_EQ(withSign["id"], "B12");
}

}  // namespace
}  // namespace parlivo::testing
