/*
 * Drives the HTTP client against a fixture server and checks both ends: the request as the server
 * recorded it and the outcome as the callbacks reported it. A test registers replies with
 * server.on, starts a request through await, or directly on the client when it must act while the
 * request runs, and then reads the outcome and the recorded requests. Tests that need a body cap,
 * a redirect rule or a time-out replace the fixture's client before they send. Callbacks run on
 * the main thread, so results are read after await or eventually has returned. The redirect rule's
 * own table needs no server.
 */
#include "platform/net/HttpClient.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "platform/core/FileIo.h"
#include "platform/net/RedirectRule.h"
#include "platform/net/ReplyDecoding.h"
#include "tests/platform/net/NetTestSupport.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {
namespace {

using HttpClientTest = NetTest;

// Wraps a GET as a function that await can start once it has handlers to pass in. The address and
// parameters are copied into the closure, so temporaries are fine as arguments; the client is held
// by reference and has to outlive the returned function.
StartRequest getJson(HttpClient& client, const std::string& url, const Value& parameters = Value()) {
    return [&client, url, parameters](auto success, auto failure) {
        return client.get(url, parameters, std::move(success), std::move(failure));
    };
}

// Values that break a form when they are encoded twice, not at all, or with "+" for space.
const Value kAwkwardParameters = {{"and", "a&b=c"},      {"plus", "1+1 = 2"}, {"chinese", "中文 课本"},
                                  {"percent", "100%25"}, {"slash", "x/y?z"},  {"number", 42},
                                  {"empty", ""}};

// Compares a decoded query or form with kAwkwardParameters, name by name. Received values are
// text, so the expected ones go through valueDescription first, which matters for the number 42. A
// failing ASSERT leaves only this helper, and the calling test goes on.
void expectArrivedIntact(const std::multimap<std::string, std::string>& received) {
    for (const auto& [name, value] : kAwkwardParameters.items()) {
        const auto found = received.find(name);
        ASSERT_NE(found, received.end()) << name;
        EXPECT_EQ(found->second, valueDescription(value)) << name;
    }
    // A multimap keeps a repeated name twice, so the equal size also rules out duplicates and
    // extra fields: seven parameters sent, seven received.
    EXPECT_EQ(received.size(), kAwkwardParameters.size());
}

// One set of parameters goes out once in a GET's query and once in a POST's form, to show that
// both places encode alike. Decoded values are compared first, then one raw spelling of each,
// because a decoder may accept spellings that the client must not produce.
TEST_F(HttpClientTest, GetQueryAndPostFormEncodeEveryValueExactlyOnce) {
    server.on("GET", "/api/v3/echo.do", Reply::envelope(true, "ok"));
    server.on("POST", "/api/v3/echo.do", Reply::envelope(true, "ok"));

    // The address already carries a query, so the client has to join its parameters with "&" and
    // leave "fixed=1" as it is.
    const auto getOutcome =
        await(getJson(*client, server.url("/api/v3/echo.do?fixed=1"), kAwkwardParameters));
    // The streamed text is evaluated only when the assertion fails, so lastFailure() is not
    // dereferenced after a success.
    ASSERT_TRUE(getOutcome.lastSuccess())
        << getOutcome.lastFailure()->description << " " << getOutcome.lastFailure()->statusCode();
    ASSERT_TRUE(await([&](auto success, auto failure) {
                    return client->post(server.url("/api/v3/echo.do"), kAwkwardParameters, success, failure);
                }).lastSuccess());

    // The GET was awaited before the POST started, so the recorded order is fixed and the indexes
    // below can be relied on.
    const auto requests = server.requestsTo("/api/v3/echo.do");
    ASSERT_EQ(requests.size(), 2u);
    const auto& get = requests[0];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.queryValue("fixed"), "1");  // appended to the address's own query
    // "fixed" belongs to the address and not to the parameters; it is taken out of a copy so that
    // the size check in expectArrivedIntact holds.
    auto query = get.query;
    query.erase("fixed");
    expectArrivedIntact(query);
    // Pins the raw spelling of "1+1 = 2": the plus becomes %2B, each space %20 and the equals sign
    // %3D. A space sent as "+" could decode to the same value and pass the check above.
    EXPECT_NE(get.rawQuery.find("plus=1%2B1%20%3D%202"), std::string::npos) << get.rawQuery;

    const auto& post = requests[1];
    EXPECT_EQ(post.method, "POST");
    EXPECT_TRUE(post.rawQuery.empty());
    EXPECT_EQ(post.header("Content-Type"), "application/x-www-form-urlencoded");
    expectArrivedIntact(post.form);
    // The same for a form: each Chinese character is three UTF-8 bytes, so 中 is %E4%B8%AD, and the
    // space between the two words is %20 here too.
    EXPECT_NE(post.body.find("chinese=%E4%B8%AD%E6%96%87%20%E8%AF%BE%E6%9C%AC"), std::string::npos)
        << post.body;
}

// send() takes a request the caller has already built, so nothing in it may be normalised: "Post"
// keeps its mixed case, and the encoded body must not be encoded again.
TEST_F(HttpClientTest, SentRequestKeepsTheCallersMethodTokenHeadersAndBody) {
    server.on("Post", "/createDemoUser", Reply::json({{"res", 200}}));
    server.on("GET", "/homeList", Reply::json({{"res", 200}}));

    HttpRequest post;
    post.method = "Post";
    post.url = server.url("/createDemoUser");
    // Already form-encoded: %26 is the "&" inside the user name. Encoding it once more would give
    // %2526, and the server would then decode "a%26b" instead of "a&b".
    post.body = "username=a%26b&nickname=%E4%B8%AD";
    post.contentType = "application/x-www-form-urlencoded;charset=utf-8";
    post.headers = {{"User-Agent", "demo-agent"}, {"appkey", "k1"}};
    ASSERT_TRUE(await([&](auto success, auto failure) {
                    return client->send(post, success, failure);
                }).lastSuccess());
    // No method is set, so this request also shows that the default is GET. Its Content-Type has
    // to go out although there is no body for it to describe.
    HttpRequest get;
    get.url = server.url("/homeList");
    get.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    ASSERT_TRUE(
        await([&](auto success, auto failure) { return client->send(get, success, failure); }).lastSuccess());

    const auto sent = server.lastRequest("/createDemoUser");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "Post");
    EXPECT_EQ(sent->body, post.body);
    EXPECT_EQ(sent->formValue("username"), "a&b");
    EXPECT_EQ(sent->header("Content-Type"), post.contentType);
    EXPECT_EQ(sent->header("User-Agent"), "demo-agent");  // in place of the client's own
    EXPECT_EQ(sent->header("appkey"), "k1");
    const auto listed = server.lastRequest("/homeList");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->method, "GET");
    EXPECT_TRUE(listed->body.empty());
    EXPECT_EQ(listed->header("Content-Type"), "application/json; charset=utf-8");
}

// The server parses the multipart body back into parts, so the test can check their order, names,
// file names, types and exact bytes. Plain fields have to come before the files.
TEST_F(HttpClientTest, MultipartSendsFieldsThenJpegParts) {
    server.on("POST", "/api/v3/user/upload.do", Reply::envelope(true, "uploaded"));
    const Data jpeg = {0xFF, 0xD8, 0xFF, 0x00, 0x0D,
                       0x0A, 0x2D, 0x2D, 0xFF, 0xD9};  // NUL, CRLF and "--" inside
    std::vector<MultipartFile> files = {{"headPic", "head.jpg", "image/jpeg", jpeg},
                                        {"cover", "封面.jpg", "image/jpeg", Data{1, 2, 3}}};

    const auto outcome = await([&](auto success, auto failure) {
        return client->postMultipart(server.url("/api/v3/user/upload.do"),
                                     {{"auth", "a&b"}, {"name", "张三"}}, files, success, failure);
    });
    ASSERT_TRUE(outcome.lastSuccess());

    const auto request = server.lastRequest("/api/v3/user/upload.do");
    ASSERT_TRUE(request);
    // Only the start of the header is compared, because the boundary after it is the client's
    // choice. A missing header becomes an empty string and fails the check.
    EXPECT_TRUE(request->header("Content-Type").value_or("").starts_with("multipart/form-data; boundary="));
    std::vector<std::string> order;
    for (const auto& part : request->parts) {
        order.push_back(part.name);
    }
    // The parts are listed as they stood in the body: the two fields first, then the files in the
    // order of the vector.
    EXPECT_EQ(order, (std::vector<std::string>{"auth", "name", "headPic", "cover"}));
    ASSERT_TRUE(request->part("auth"));
    EXPECT_EQ(request->part("auth")->content, "a&b");
    EXPECT_EQ(request->part("name")->content, "张三");
    // A part with a file name would be taken for an upload, so a plain field must have none.
    EXPECT_TRUE(request->part("name")->fileName.empty());
    for (const auto& file : files) {
        const auto* part = request->part(file.fieldName);
        ASSERT_TRUE(part) << file.fieldName;
        EXPECT_EQ(part->fileName, file.fileName);
        EXPECT_EQ(part->contentType, "image/jpeg");
        // The expected string is built from the range of bytes, not from a C string, because the
        // JPEG has a NUL as its fourth byte and would be cut to three bytes there.
        EXPECT_EQ(part->content, std::string(file.data.begin(), file.data.end()));
    }
}

// A client that outlives its test (a single instance's, the messaging client's uploads) keeps
// an answered connection open for its next request; the fixture server's stop would then wait
// out the connection's idle time, five seconds, at the end of every test that uploaded. The
// server ends each connection with its reply instead, and says so.
TEST_F(HttpClientTest, TheFixtureServerEndsEachConnectionWithItsReply) {
    server.on("POST", "/im/upload", Reply::json({{"url", "http://127.0.0.1/f"}}));
    server.on("GET", "/im/files", Reply::json(Value::array({"1"})));
    // An upload and a plain query, since the connection has to end after both kinds of request.
    // Each entry is a start function, so the loop below can treat them alike.
    const std::vector<std::pair<const char*, StartRequest>> requests{
        {"upload",
         [&](auto success, auto failure) {
             return client->postMultipart(server.url("/im/upload"), Value::object(),
                                          {{"file", "a.jpg", "application/octet-stream", Data(4000, 0x41)}},
                                          success, failure);
         }},
        {"query", getJson(*client, server.url("/im/files"))},
    };
    for (const auto& [name, start] : requests) {
        SCOPED_TRACE(name);
        std::shared_ptr<HttpTask> task;
        // The assignment both keeps the task for the checks below and returns it to await, which
        // expects the started task as the result.
        const auto outcome =
            await([&](auto success, auto failure) { return task = start(success, failure); });
        ASSERT_TRUE(outcome.lastSuccess());
        ASSERT_TRUE(task->response());
        EXPECT_EQ(task->response()->header("Connection"), "close");
    }
}

// A refusal whose "data" is a list nested so that the whole reply is `depth` deep; brackets in
// its text do not count.
std::string refusalNested(int depth) {
    // The enclosing object is the first level, so depth 3 needs two lists: {..., "data":[[]]}. The
    // "code" text starts with an escaped quote before its brackets; a depth count that took this
    // quote for the end of the string would wrongly add four levels.
    const auto lists = static_cast<std::size_t>(depth - 1);
    return R"({"success":false,"code":"\"[[[[","data":)" + std::string(lists, '[') + std::string(lists, ']') +
           "}";
}

// Runs one table of replies through the same GET. Each row expects either a decoded value or a
// failure with a given code, and both kinds must report exactly once and on the main thread.
TEST_F(HttpClientTest, RepliesAreDecodedAsJsonOrReportedAsFailures) {
    struct Case {
        const char* name;
        Reply reply;
        std::optional<Value> decoded;  // none: a failure with `errorCode`
        int errorCode = 0;
        const char* description = "";  // a failure's, when it matters
    };
    // Several rows sit on either side of a limit. 1e308 fits in a double, whose largest value is
    // about 1.8e308, while 1e400 and a number of 401 digits do not. A reply nested kMaxJsonNesting
    // deep decodes and one level more fails. "{}" sent as text/plain is valid JSON but is refused
    // for its type, and an empty body counts as a null value, not as an error.
    const Case cases[] = {
        {"object", Reply::envelope(true, {{"id", 7}}), Value{{"success", true}, {"data", {{"id", 7}}}}},
        {"list as text/html", Reply::text("[1,2]", "text/html; charset=UTF-8"), Value{1, 2}},
        {"empty body", Reply::text("", "application/json"), Value()},
        {"not JSON", Reply::text("<html>busy</html>", "text/html"), std::nullopt,
         kHttpErrorCannotParseResponse, "The reply is not valid JSON."},
        {"a number of 401 digits", Reply::text(R"({"id":)" + std::string(401, '9') + "}", "application/json"),
         std::nullopt, kHttpErrorCannotParseResponse, "The reply holds a number out of range."},
        {"a number past a double", Reply::text("[1e400]", "application/json"), std::nullopt,
         kHttpErrorCannotParseResponse, "The reply holds a number out of range."},
        {"a number as long as a double goes", Reply::text("[1e308]", "application/json"), Value{1e308}},
        {"unaccepted type", Reply::text("{}", "text/plain"), std::nullopt, kHttpErrorCannotDecodeContentData},
        {"server error", Reply::json({{"success", false}}, 500), std::nullopt, kHttpErrorBadServerResponse},
        {"clock refused", Reply::withStatus(440), std::nullopt, kHttpErrorBadServerResponse},
        {"nested as deep as it may", Reply::text(refusalNested(kMaxJsonNesting), "application/json"),
         Value::parse(refusalNested(kMaxJsonNesting))},
        // Printing its message back once overflowed the stack.
        {"nested 50,000 deep", Reply::text(refusalNested(50'000), "application/json"), std::nullopt,
         kHttpErrorCannotParseResponse},
        {"nested one deeper", Reply::text(refusalNested(kMaxJsonNesting + 1), "application/json"),
         std::nullopt, kHttpErrorCannotParseResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's index, found by pointer distance, gives each case its own path: /case/0,
        // /case/1 and so on. This works only while c is a reference into the array; a copy would
        // have an unrelated address.
        const std::string path = std::string("/case/") + std::to_string(&c - cases);
        server.on("GET", path, c.reply);
        const auto outcome = await(getJson(*client, server.url(path)));
        EXPECT_TRUE(outcome.allOnMainThread());
        EXPECT_EQ(outcome.calls(), 1);
        if (c.decoded) {
            const auto reply = outcome.lastSuccess();
            ASSERT_TRUE(reply);
            // A success carries either a decoded Value or a bare HttpResponse. The kind is checked
            // first because std::get throws when the variant holds the other one.
            ASSERT_TRUE(std::holds_alternative<Value>(*reply));
            EXPECT_EQ(std::get<Value>(*reply), *c.decoded);
        } else {
            const auto error = outcome.lastFailure();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, c.errorCode);
            EXPECT_THAT(error->description, ::testing::HasSubstr(c.description));
            ASSERT_TRUE(error->response);  // the failing reply: callers read its status
            // The status is kept when the error comes from decoding as well as when the status
            // itself is the error, so the 440 row must still show 440.
            EXPECT_EQ(error->statusCode(), c.reply.status);
        }
    }
}

// When the hook returns false, the redirect itself becomes the result: a success that holds the
// 302 response in place of a decoded value, from which the caller can read the target address.
TEST_F(HttpClientTest, DeclinedRedirectSucceedsWithItsResponseAndIsNotFetched) {
    client->setOnRedirect([](const HttpTask&, const HttpResponse&) { return false; });
    const std::string package = server.url("/packages/PL7A.zip?Expires=1&Signature=abc");
    server.on("GET", "/api/v1/books/PL7A/meta", Reply::redirect(package, 302));
    server.on("GET", "/packages/PL7A.zip", Reply::file("zip bytes"));

    const auto outcome = await(getJson(*client, server.url("/api/v1/books/PL7A/meta"), {{"id", "PL7A"}}));
    const auto reply = outcome.lastSuccess();
    ASSERT_TRUE(reply);
    const auto* response = std::get_if<HttpResponse>(&*reply);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode, 302);
    // The target has to come back unchanged, with its query, since the caller may want to fetch it
    // by other means.
    EXPECT_EQ(response->header("location"), package);
    // The package path has a reply registered, so an empty list means the client did not ask for
    // it, not that the server had nothing there.
    EXPECT_TRUE(server.requestsTo("/packages/PL7A.zip").empty());
}

// With no hook set, the client follows the 302 itself. The target is relative and has to be
// resolved against the server's address, and the POST turns into a GET, as HTTP clients commonly
// do for a 302.
TEST_F(HttpClientTest, WithoutHookRedirectsAreFollowedAndPostBecomesGet) {
    server.on("POST", "/old", Reply::redirect("/new?moved=1", 302));
    server.on("GET", "/new", Reply::envelope(true, "here"));

    const auto outcome = await([&](auto success, auto failure) {
        return client->post(server.url("/old"), {{"name", "x"}}, success, failure);
    });
    ASSERT_TRUE(outcome.lastSuccess());
    EXPECT_EQ(std::get<Value>(*outcome.lastSuccess())["data"], "here");
    const auto followed = server.lastRequest("/new");
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->method, "GET");
    EXPECT_EQ(followed->queryValue("moved"), "1");
}

// Checks the rule as a plain function on pairs of addresses, without a client or server.
TEST(RedirectRuleTest, TheSameHostRuleKeepsToTheSchemeHostAndPort) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"http://files.example/a", "http://files.example/b?x=1", true},
        {"https://files.example/a", "https://FILES.example/b", true},
        {"http://files.example/a", "http://files.example:80/b", true},
        {"https://files.example:443/a", "https://files.example/b", true},
        {"http://files.example/a", "https://files.example/b", true},  // the host's upgrade
        {"http://files.example/a", "https://files.example:8443/b", false},
        {"http://files.example:8080/a", "https://files.example/b", false},
        {"https://files.example/a", "http://files.example/b", false},
        {"http://files.example:8080/a", "http://files.example:8081/a", false},
        {"https://files.example/a", "https://files.example:8443/a", false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1/a", false},
        {"http://files.example/a", "http://other.example/a", false},
        {"http://files.example/a", "http://files.example.other.example/a", false},
        {"http://files.example/a", "http://files.example@other.example/a", false},
        {"http://127.0.0.1:8080/a", "http://localhost:8080/a", false},
        {"http://files.example/a", "not an address", false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(kSameHostRedirects.allows(each.from, each.to), each.allowed)
            << each.from << " -> " << each.to;
        // A default-constructed rule has no restriction, so it must accept every row, even the
        // target that is not an address.
        EXPECT_TRUE(RedirectRule{}.allows(each.from, each.to)) << "the default rule follows anything";
    }
}

// Puts the rule to work inside a client: first the limit on the number of hops, then a redirect to
// another host name, then one to another port.
TEST_F(HttpClientTest, ASameHostClientFollowsAFewRedirectsOnItsHostOnly) {
    HttpClientConfiguration configuration;
    configuration.redirects = kSameHostRedirects;
    // The configuration is handed over at construction, so the fixture's client is replaced rather
    // than changed.
    client = std::make_unique<HttpClient>(configuration);
    // /hop/0 → /hop/1 → … → /hop/<most + 1>, which answers.
    const int most = kSameHostRedirects.maxRedirects;
    const auto hop = [](int number) { return "/hop/" + std::to_string(number); };
    for (int number = 0; number <= most; ++number) {
        server.on("GET", hop(number), Reply::redirect(hop(number + 1)));
    }
    server.on("GET", hop(most + 1), Reply::json({{"at", "end"}}));
    // Starting at /hop/1 takes exactly `most` redirects to reach /hop/<most + 1>. Starting at
    // /hop/0, as below, takes one more and must fail.
    ASSERT_TRUE(await(getJson(*client, server.url(hop(1)))).lastSuccess()) << "the most it follows";
    const auto tooMany = await(getJson(*client, server.url(hop(0))));
    ASSERT_TRUE(tooMany.lastFailure());
    EXPECT_EQ(tooMany.lastFailure()->code, kHttpErrorTooManyRedirects);

    // The same server under another name is another host; a 307 would take the body along.
    server.on("POST", "/upload",
              Reply::redirect("http://localhost:" + std::to_string(server.port()) + "/elsewhere", 307));
    // The target would answer if it were asked, so only the client's refusal can keep its list of
    // requests empty.
    server.on("POST", "/elsewhere", Reply::json({{"url", "taken"}}));
    const auto offHost = await([&](auto success, auto failure) {
        return client->post(server.url("/upload"), {{"secret", "body"}}, success, failure);
    });
    ASSERT_TRUE(offHost.lastFailure());
    // A redirect refused by the rule is a failure that carries the redirect's status, unlike one
    // declined by the hook, which succeeds with its response.
    EXPECT_EQ(offHost.lastFailure()->code, kHttpErrorBadServerResponse);
    EXPECT_EQ(offHost.lastFailure()->statusCode(), 307);
    EXPECT_TRUE(server.requestsTo("/elsewhere").empty());

    // Another port of the same host is another server.
    FixtureServer otherPort;
    otherPort.on("GET", "/elsewhere", Reply::json({{"url", "taken"}}));
    server.on("GET", "/moved", Reply::redirect(otherPort.url("/elsewhere")));
    const auto offPort = await(getJson(*client, server.url("/moved")));
    ASSERT_TRUE(offPort.lastFailure());
    EXPECT_EQ(offPort.lastFailure()->code, kHttpErrorBadServerResponse);
    // The second server records its own requests, so the check covers the whole server and not
    // just the one path.
    EXPECT_TRUE(otherPort.requests().empty());
}

// A reply that announces more than the client takes, or sends more without saying, fails as soon
// as it does; a download keeps no part of it.
TEST_F(HttpClientTest, ABodyPastTheClientsCapFailsTheRequestOrDownload) {
    // The lengths are worked out from this cap. "[" plus 997 digits plus "]\n" is 1000 bytes and
    // just fits; with 998 digits it is 1001 bytes and one too long.
    constexpr std::int64_t kCap = 1000;
    HttpClientConfiguration configuration;
    configuration.maxBodyBytes = kCap;
    client = std::make_unique<HttpClient>(configuration);
    const std::string fits = "[" + std::string(kCap - 3, '1') + "]\n";
    const std::string tooLong = "[" + std::string(kCap - 2, '1') + "]\n";
    auto unannounced = Reply::text(tooLong, "application/json");
    // Without an announced length the client cannot refuse up front and has to count the bytes as
    // they arrive.
    unannounced.withoutLength = true;
    struct Case {
        const char* name;
        Reply reply;
        bool refused;
    };
    const Case cases[] = {
        {"as long as it may be", Reply::text(fits, "application/json"), false},
        {"one byte longer", Reply::text(tooLong, "application/json"), true},
        {"one byte longer, its length unannounced", unannounced, true},
        {"a long refusal", Reply::withStatus(500, tooLong), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/reply", c.reply);
        const auto outcome = await(getJson(*client, server.url("/reply")));
        ASSERT_EQ(outcome.calls(), 1);
        // Only the cap's own error code is compared. The reply that fits is still a number of 997
        // digits, past the range of a double, so the request may fail to decode although its
        // length is accepted. The 500 row must report the cap rather than the bad status.
        EXPECT_EQ(outcome.lastFailure() && outcome.lastFailure()->code == kHttpErrorDataLengthExceedsMaximum,
                  c.refused);

        HttpClient::DownloadHandlers handlers;
        // The results live in shared pointers held by the handlers, so a handler that runs after a
        // failed ASSERT has left the test still writes to valid memory.
        auto kept = std::make_shared<std::optional<std::string>>();
        auto failure = std::make_shared<std::optional<HttpError>>();
        auto done = std::make_shared<bool>(false);
        handlers.destination = [kept](const std::string& path, const auto&) {
            *kept = fileio::readFile(path);
            return std::string();
        };
        handlers.completion = [failure, done](const auto&, const std::optional<HttpError>& error) {
            *failure = error;
            *done = true;
        };
        client->download(server.url("/reply"), handlers);
        ASSERT_TRUE(eventually([&] { return *done; }));
        EXPECT_EQ(failure->has_value() && (*failure)->code == kHttpErrorDataLengthExceedsMaximum, c.refused);
        // A file is handed over exactly when there is no error: a refused download must not reach
        // the destination step with a partial file.
        EXPECT_EQ(kept->has_value(), !failure->has_value());
        // Resuming would only run into the cap again, so no resume data may be offered. The first
        // half of the condition keeps the error from being read when there is none.
        EXPECT_TRUE(!failure->has_value() || (*failure)->resumeData.empty());
    }
}

TEST_F(HttpClientTest, CancelledRequestFailsWithCancelledOnly) {
    server.on("GET", "/slow", Reply::hang());
    RequestOutcome outcome;
    const auto task = client->get(server.url("/slow"), Value(), outcome.success(), outcome.failure());
    // Cancels only after the server has seen the request, so the test covers a running transfer
    // and not one that was still waiting to start.
    ASSERT_TRUE(eventually([&] { return !server.requestsTo("/slow").empty(); }));
    task->cancel();
    ASSERT_TRUE(eventually([&] { return outcome.calls() > 0; }));
    ASSERT_TRUE(outcome.lastFailure());
    EXPECT_EQ(outcome.lastFailure()->code, kHttpErrorCancelled);
    EXPECT_EQ(task->state(), HttpTask::State::Completed);
    // Lets whatever is still queued run before counting again, so a second, late callback would
    // show up here.
    waitForIdle();
    EXPECT_EQ(outcome.calls(), 1);
}

// Steps the test's clock instead of waiting. After 4 seconds the request must still be open; 2
// more make 6, which is past the limit of 5.
TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    client = clientWithTimeout(5);
    server.on("GET", "/never", Reply::hang());
    RequestOutcome outcome;
    client->get(server.url("/never"), Value(), outcome.success(), outcome.failure());
    ASSERT_TRUE(eventually([&] { return !server.requestsTo("/never").empty(); }));
    // A request answered after the clock moved shows the engine looked at the idle one since.
    clock().advance(4);
    server.on("GET", "/quick", Reply::json({{"ok", true}}));
    ASSERT_TRUE(await(getJson(*client, server.url("/quick"))).lastSuccess());
    EXPECT_EQ(outcome.calls(), 0) << "failed before its time-out";
    clock().advance(2);
    ASSERT_TRUE(eventually([&] { return outcome.calls() > 0; }));
    ASSERT_TRUE(outcome.lastFailure());
    EXPECT_EQ(outcome.lastFailure()->code, kHttpErrorTimedOut);
}

// The address is taken from a server that is then stopped, which gives a port where nothing
// listens. It has to be read before the stop. The failure has no response because no connection
// was made.
TEST_F(HttpClientTest, ClosedPortFailsToConnect) {
    FixtureServer closed;
    const std::string url = closed.url("/gone");
    closed.stop();
    const auto outcome = await(getJson(*client, url));
    ASSERT_TRUE(outcome.lastFailure());
    EXPECT_EQ(outcome.lastFailure()->code, kHttpErrorCannotConnectToHost);
    EXPECT_FALSE(outcome.lastFailure()->response);
}

// Looks for libcurl among the files mapped into this process, as Linux lists them in
// /proc/self/maps. This shows what is loaded at the moment of the call; if the list cannot be
// opened, the answer is false.
bool networkLibraryLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libcurl") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A launch shows its first screen without waiting for the network library and what it brings.
TEST_F(HttpClientTest, TheNetworkLibraryIsLoadedByTheFirstTransferOnly) {
    // A loaded library stays visible to the whole process, so the check means something only when
    // no earlier test has made a transfer.
    if (networkLibraryLoaded()) {
        GTEST_SKIP() << "an earlier test of this process has loaded it";
    }
    {
        // Creating a client, asking for its downloads and destroying it must all work without
        // loading the library.
        HttpClient idle;
        EXPECT_TRUE(idle.runningDownloads().empty());
    }
    EXPECT_FALSE(networkLibraryLoaded());

    server.on("GET", "/ok", Reply::envelope(true, "ok"));
    bool answered = false;
    client->get(
        server.url("/ok"), Value(), [&](const auto&, const auto&) { answered = true; }, nullptr);
    ASSERT_TRUE(eventually([&] { return answered; }));
    EXPECT_TRUE(networkLibraryLoaded());
}

// The count is static and covers all clients of the process, which is why the test first asserts
// that it starts at zero.
TEST_F(HttpClientTest, ATransferIsInFlightUntilItsLastCallbackHasRunOrBeenDropped) {
    server.on("GET", "/ok", Reply::envelope(true, "ok"));
    server.on("GET", "/file", Reply::file("bytes"));
    server.on("GET", "/hang", Reply::hang());
    ASSERT_EQ(HttpClient::transfersInFlight(), 0);

    int duringCallbacks = 0;
    int callbacks = 0;
    client->get(
        server.url("/ok"), Value(),
        [&](const auto&, const auto&) {
            duringCallbacks += HttpClient::transfersInFlight();
            ++callbacks;
        },
        nullptr);
    HttpClient::DownloadHandlers handlers;
    handlers.completion = [&](const auto&, const auto&) {
        duringCallbacks += HttpClient::transfersInFlight();
        ++callbacks;
    };
    client->download(server.url("/file"), handlers);
    // Both transfers count as soon as they are started. Their callbacks need the main thread,
    // which is busy with this test until eventually runs.
    EXPECT_EQ(HttpClient::transfersInFlight(), 2);
    ASSERT_TRUE(eventually([&] { return callbacks == 2; }));
    // Each callback must see at least its own transfer, so the sum is at least 1 + 1. It can be 3
    // when the first callback still sees the other one.
    EXPECT_GE(duringCallbacks, 2);  // each callback ran while its own transfer still counted
    // Waits instead of checking at once, because a transfer stops counting only after its callback
    // has returned.
    EXPECT_TRUE(eventually([] { return HttpClient::transfersInFlight() == 0; }));

    // A client that goes with a transfer running drops its callbacks: nothing stays counted.
    client->get(server.url("/hang"), Value(), nullptr, nullptr);
    // A transfer without any handlers counts as well.
    EXPECT_EQ(HttpClient::transfersInFlight(), 1);
    client.reset();
    EXPECT_TRUE(eventually([] { return HttpClient::transfersInFlight() == 0; }));
}

}  // namespace
}  // namespace parlivo::testing
