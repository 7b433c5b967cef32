/*
 * Builds paged JSON replies for a test server from computed data, with no stored members or users.
 * A responder reads the page from the request's form, gets the numbers of that page, and turns
 * each number into a record whose fields derive from it. The last wrapper delays one page without
 * changing its content.
 */
#include "tests/support/servers/MemberReplies.h"

#include <algorithm>

namespace parlivo::testing::MemberReplies {

namespace {

int pageAsked(const ReceivedRequest& request) {
    // A request without "page" gets the first page; text that is no number makes std::stoi throw.
    return std::stoi(request.formValue("page").value_or("1"));
}

// The numbers 1..total of that page of ten, in order or reversed.
std::vector<int> numbersOfPage(int page, int total, bool reversed) {
    std::vector<int> numbers;
    // With a total of 25, page 3 runs from 21 to 25 and page 4 starts at 31, past the total, so it
    // comes back empty.
    for (int n = (page - 1) * 10 + 1; n <= std::min(page * 10, total); ++n) {
        // Reversal covers the whole list, not the page alone: of 25, page 1 gives 25 down to 16.
        numbers.push_back(reversed ? total + 1 - n : n);
    }
    return numbers;
}

}  // namespace

Value memberObject(int userId, const std::string& imId, const std::string& name) {
    const std::string id = std::to_string(userId);
    return {{"userId", userId},      {"classId", 4},          {"imId", imId},
            {"joinTime", "2026"},    {"loginName", "u" + id}, {"name", name.empty() ? "成员" + id : name},
            {"studentNo", "S" + id}, {"headUrl", ""}};
}

Value userObject(int userId, const std::string& name) {
    Value user = {{"userId", userId}, {"role", 4}, {"sex", 2}, {"phase", 2}, {"source", 5}};
    for (const char* key : {"nickName", "email", "mobilePhone", "schoolProvince", "provinceName",
                            "schoolCity", "cityName", "schoolCounty", "countyName", "schoolName", "grade",
                            "qq", "weixin", "vdxUserid", "headUrl", "euserId", "imPassword"}) {
        user[key] = "";
    }
    user["name"] = name;
    user["loginName"] = "u" + std::to_string(userId);
    user["imId"] = "im" + std::to_string(userId);
    return user;
}

FixtureServer::Responder classOfMembers(int total) {
    return [total](const ReceivedRequest& request) {
        const bool byStudentNo = request.formValue("orderBy") == "2";
        Value records = Value::array();
        for (const int n : numbersOfPage(pageAsked(request), total, byStudentNo)) {
            records.push_back(memberObject(n, "im" + std::to_string(n)));
        }
        return Reply::envelope(true, {{"records", records}, {"total", total}});
    };
}

FixtureServer::Responder usersFound(int total) {
    return [total](const ReceivedRequest& request) {
        // A search by name wins over one by student number; with neither, the text is empty and
        // the users are called "-1", "-2" and so on.
        const std::string text =
            request.formValue("name").value_or(request.formValue("studentNo").value_or(""));
        Value records = Value::array();
        for (const int n : numbersOfPage(pageAsked(request), total, false)) {
            records.push_back(userObject(100 + n, text + "-" + std::to_string(n)));
        }
        return Reply::envelope(true, {{"records", records}, {"total", total}});
    };
}

FixtureServer::Responder holdingPageTwo(FixtureServer::Responder pages, const ReplyGate& gate) {
    // The gate is held by reference and must outlive the responder; the wrapped responder is moved
    // in and owned here.
    return [pages = std::move(pages), &gate](const ReceivedRequest& request) {
        Reply reply = pages(request);
        if (pageAsked(request) != 2) {
            return reply;
        }
        return gate.hold(std::move(reply))(request);
    };
}

}  // namespace parlivo::testing::MemberReplies
