#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

#include "platform/core/Value.h"

namespace parlivo::testing {

// A request as the server received it. `rawQuery` and `body` are the bytes on the wire;
// `query`, `form` and `parts` are decoded ("+" and %XX), so a test can check both that a
// value arrived intact and how it was encoded.
struct ReceivedRequest {
    struct Part {
        std::string name;
        std::string fileName;  // empty for a text field
        std::string contentType;
        std::string content;
    };

    std::string method;
    std::string path;      // without the query
    std::string rawQuery;  // after "?", as sent
    std::multimap<std::string, std::string> query;
    std::multimap<std::string, std::string> form;  // an "application/x-www-form-urlencoded" body
    std::vector<Part> parts;                       // a "multipart/form-data" body, in wire order
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of that name; none when absent. Header names ignore case.
    std::optional<std::string> header(const std::string& name) const;
    std::optional<std::string> queryValue(const std::string& name) const;
    std::optional<std::string> formValue(const std::string& name) const;
    const Part* part(const std::string& name) const;
};

// What the server answers to one request.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // A file: honour "Range: bytes=N-" with 206 and "Content-Range"; with an "ETag", an
    // "If-Range" that does not match it gets the whole file (200) as servers do.
    bool acceptRanges = false;
    std::string etag;
    // Send the body without a "Content-Length" (chunked), so the client learns no total.
    bool withoutLength = false;
    // Announce the whole body, send only this many bytes, then drop the connection.
    std::optional<std::size_t> cutOffAfter;
    // A slow body: `chunkSize` bytes, then a pause of `chunkInterval` seconds, and so on.
    std::size_t chunkSize = 0;
    double chunkInterval = 0;
    // Hold the request without answering until the server stops.
    bool neverAnswer = false;
    // Send this many bytes of the body, then hold the rest until `released` answers true (asked
    // every few milliseconds) or the server stops; see ReplyGate::holdBodyAfter.
    std::optional<std::size_t> holdAfter;
    std::function<bool()> released;

    static Reply json(const Value& body, int status = 200);
    // The API server's envelope: {"success": success, "data": data} plus "code" when given.
    static Reply envelope(bool success, const Value& data, std::optional<int> code = std::nullopt);
    static Reply text(std::string body, std::string contentType = "text/plain", int status = 200);
    static Reply redirect(const std::string& location, int status = 302);
    static Reply withStatus(int status, std::string body = "");
    static Reply file(std::string content, bool acceptRanges = true, std::string etag = "\"v1\"");
    static Reply hang();
};

// A real HTTP server on 127.0.0.1 and a free port, playing the API and content servers. A
// test declares replies by method and exact path, makes its requests against url(), and then
// reads what the server received. A path without a reply answers 404. Thread-safe: replies
// may be changed while requests run (a file that changes between two requests). Stops in
// stop() or the destructor, releasing held requests.
//
//     FixtureServer server;
//     server.on("GET", "/api/v3/user/login.do", Reply::envelope(true, {{"token", "t"}}));
//     server.on("POST", "/upload", [](const ReceivedRequest& request) { ... return Reply::json(...); });
//     ... client.get(server.url("/api/v3/user/login.do"), ...);
//     EXPECT_EQ(server.lastRequest("/api/v3/user/login.do")->queryValue("token"), "t");
class FixtureServer {
  public:
    using Responder = std::function<Reply(const ReceivedRequest&)>;

    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by the path ("/..." with an optional query).
    std::string url(const std::string& path = "/") const;

    void on(const std::string& method, const std::string& path, Reply reply);
    void on(const std::string& method, const std::string& path, Responder responder);

    std::vector<ReceivedRequest> requests() const;
    std::vector<ReceivedRequest> requestsTo(const std::string& path) const;
    std::optional<ReceivedRequest> lastRequest(const std::string& path) const;

    void stop();

  private:
    // A fixed reply is shared, not copied, by every request it answers (large files).
    struct Route {
        std::shared_ptr<const Reply> fixed;
        Responder responder;
    };

    void handle(const httplib::Request& request, httplib::Response& response,
                std::vector<ReceivedRequest::Part> parts = {});
    void answer(const std::shared_ptr<const Reply>& reply, const ReceivedRequest& received,
                httplib::Response& response);
    // Waits up to `seconds`, or until the server stops; false once it stops.
    bool pause(double seconds);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> listening_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::pair<std::string, std::string>, Route> routes_;
    std::vector<ReceivedRequest> received_;
};

// Holds replies back until the test opens it, so a test can look at a screen while its request
// is on the way (the loading HUD), or leave the screen before the reply arrives:
//
//     ReplyGate gate;
//     server.on("GET", apiPath("x.do"), gate.hold(Reply::envelope(true, ...)));
//     driver.tap("搜索");      // the request waits at the gate
//     ...
//     gate.open();
//     waitForIdle();
//
// A gate opens by itself when it is destroyed, and a held request gives up waiting after 20 s,
// so a failing test never leaves the server hanging.
class ReplyGate {
  public:
    ReplyGate() = default;
    ~ReplyGate() { open(); }
    ReplyGate(const ReplyGate&) = delete;
    ReplyGate& operator=(const ReplyGate&) = delete;

    FixtureServer::Responder hold(Reply reply) const;
    // The reply answers at once but stops after `bytes` bytes of its body until the gate
    // opens: a download caught in the middle.
    Reply holdBodyAfter(Reply reply, std::size_t bytes) const;
    void open();

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable opened;
        bool isOpen = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace parlivo::testing
