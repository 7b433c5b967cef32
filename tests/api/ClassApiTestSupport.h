#pragma once

#include <map>
#include <string>

#include "tests/support/servers/ApiTest.h"

namespace parlivo::testing {

// The API server on the fixture server, with a signed-in teacher (user 42).
class ClassApiTest : public ApiTest {
  protected:
    void SetUp() override {
        ApiTest::SetUp();
        signInLocally(42)->setUserFullName("王老师");
    }

    // Pumps the main loop until the flag is set.
    static bool waitFor(const bool& done) {
        return eventually([&done] { return done; });
    }

    // The text fields of a form or multipart request, without the client's "token" and "auth"
    // (every request here carries the access value).
    static std::multimap<std::string, std::string> fields(const ReceivedRequest& request) {
        std::multimap<std::string, std::string> result = request.form;
        for (const auto& part : request.parts) {
            if (part.fileName.empty()) {
                result.emplace(part.name, part.content);
            }
        }
        const auto auth = result.find("auth");
        EXPECT_TRUE(auth != result.end() && auth->second == kTestAccessValue);
        result.erase("auth");
        result.erase("token");
        return result;
    }
};

}  // namespace parlivo::testing
