/*
 * Answers HTTP requests on a loopback port with replies that a test registers by method and path,
 * and keeps a copy of what came in. Each request passes through handle(), which records it, picks
 * the route and lets answer() set status, headers and body; the body is then written piece by
 * piece, so it can be cut, held or slowed. Library threads and the test share the routes, the
 * record and the stopping flag under one mutex. ReplyGate lets a test decide when a reply, or the
 * rest of its body, goes out.
 */
#include "tests/support/FixtureServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace parlivo::testing {

namespace {

// Compares without regard to ASCII case, as header names need. The cast matters because tolower()
// is undefined for negative char values.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives 0 to 15, or -1 for any other character, which formDecoded() uses to recognise a malformed
// escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes form encoding: "a%2Bb+c" becomes "a+b c". A "%" without two hex digits after it is kept
// as it stands, so "50%" stays "50%".
std::string formDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Splits at "&" and "=" before decoding, so an escaped "%26" or "%3D" stays inside its name or
// value. Empty pieces are skipped and a name without "=" gets an empty value: "a=1&&b" gives a
// with "1" and b with "". Repeated names are all kept.
std::multimap<std::string, std::string> parsePairs(const std::string& text) {
    std::multimap<std::string, std::string> pairs;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('&', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            pairs.emplace(formDecoded(pair.substr(0, equals)),
                          equals == std::string::npos ? std::string() : formDecoded(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

std::optional<std::string> firstOf(const std::multimap<std::string, std::string>& pairs,
                                   const std::string& name) {
    const auto found = pairs.find(name);
    return found == pairs.end() ? std::nullopt : std::optional<std::string>(found->second);
}

ReceivedRequest record(const httplib::Request& request, std::vector<ReceivedRequest::Part> parts) {
    ReceivedRequest received;
    received.method = request.method;
    received.path = request.path;
    // The query is cut from the raw target, still encoded, so a test can check the exact escaping
    // as well as the parsed pairs.
    const auto question = request.target.find('?');
    if (question != std::string::npos) {
        received.rawQuery = request.target.substr(question + 1);
    }
    received.query = parsePairs(received.rawQuery);
    for (const auto& [name, value] : request.headers) {
        received.headers.emplace_back(name, value);
    }
    received.body = request.body;
    // Matched by prefix because the header may go on with a charset parameter.
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        received.form = parsePairs(request.body);
    }
    received.parts = std::move(parts);
    return received;
}

// "bytes=N-" or "bytes=N-M": N and M (M -1 when open).
std::optional<std::pair<std::size_t, long long>> parseRange(const std::string& field) {
    if (!field.starts_with("bytes=")) {
        return std::nullopt;
    }
    const auto dash = field.find('-');
    // A dash right after "bytes=" means a range without a start, such as "bytes=-500". It counts
    // as no range, and answer() then sends the whole body.
    if (dash == std::string::npos || dash == 6) {
        return std::nullopt;
    }
    try {
        const std::size_t start = std::stoull(field.substr(6, dash - 6));
        const std::string end = field.substr(dash + 1);
        return std::make_pair(start, end.empty() ? -1LL : std::stoll(end));
    } catch (const std::exception&) {
        // Numbers that cannot be read or are too large make stoull and stoll throw; such a field
        // is treated like a missing one.
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> ReceivedRequest::header(const std::string& name) const {
    for (const auto& [field, value] : headers) {
        if (equalsIgnoringCase(field, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReceivedRequest::queryValue(const std::string& name) const {
    return firstOf(query, name);
}

std::optional<std::string> ReceivedRequest::formValue(const std::string& name) const {
    return firstOf(form, name);
}

// The pointer refers into this request's own parts, so it is valid only while the request lives
// and its parts are unchanged. Null when no part has the name.
const ReceivedRequest::Part* ReceivedRequest::part(const std::string& name) const {
    const auto found =
        std::find_if(parts.begin(), parts.end(), [&name](const Part& part) { return part.name == name; });
    return found == parts.end() ? nullptr : &*found;
}

Reply Reply::json(const Value& body, int status) {
    Reply reply;
    reply.status = status;
    reply.body = body.dump();
    return reply;
}

// "code" is left out altogether when none is given, rather than written as null.
Reply Reply::envelope(bool success, const Value& data, std::optional<int> code) {
    Value body = {{"success", success}, {"data", data}};
    if (code) {
        body["code"] = *code;
    }
    return json(body);
}

Reply Reply::text(std::string body, std::string contentType, int status) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

Reply Reply::redirect(const std::string& location, int status) {
    Reply reply = text("", "text/html", status);
    reply.headers.emplace_back("Location", location);
    return reply;
}

Reply Reply::withStatus(int status, std::string body) {
    return text(std::move(body), "text/html", status);
}

// The etag goes out only together with acceptRanges; without it answer() ignores both the etag and
// a Range header.
Reply Reply::file(std::string content, bool acceptRanges, std::string etag) {
    Reply reply = text(std::move(content), "application/zip");
    reply.acceptRanges = acceptRanges;
    reply.etag = std::move(etag);
    return reply;
}

Reply Reply::hang() {
    Reply reply;
    reply.neverAnswer = true;
    return reply;
}

FixtureServer::FixtureServer() {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    server_.Get(".*", handler);
    // A post is read through the content reader, which gives a multipart body's parts in the
    // order they were sent (the library's own list of them is sorted by field name).
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& content) {
        // With a content reader the library leaves the body unread, and the request is const, so
        // the body is collected in a copy that handle() can record like any other.
        httplib::Request whole = request;
        std::vector<ReceivedRequest::Part> parts;
        if (request.is_multipart_form_data()) {
            content(
                [&parts](const httplib::MultipartFormData& header) {
                    parts.push_back({header.name, header.filename, header.content_type, {}});
                    return true;
                },
                [&parts](const char* data, std::size_t length) {
                    // A part's header callback comes before its bytes, so the last part is the one
                    // being read. Its content may arrive in several pieces.
                    parts.back().content.append(data, length);
                    return true;
                });
        } else {
            content([&whole](const char* data, std::size_t length) {
                whole.body.append(data, length);
                return true;
            });
        }
        handle(whole, response, std::move(parts));
    });
    // Only the loopback address: tests never open a port to the network.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the fixture server cannot bind 127.0.0.1");
    }
    // The listen loop wakes up now and then to notice a stop that came while it was starting.
    server_.set_idle_interval(0, 50'000);
    // Set before the thread starts: set inside it, an early stop() could read false, skip its loop
    // and wait in join() for a server that nobody told to stop.
    listening_ = true;
    thread_ = std::thread([this] {
        server_.listen_after_bind();
        listening_ = false;
    });
    // The library ignores stop() until its loop runs; a server stopped at once must still stop.
    while (!server_.is_running()) {
        std::this_thread::yield();
    }
}

FixtureServer::~FixtureServer() {
    stop();
}

std::string FixtureServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Registering the same method and path again replaces the earlier route. Replies already being
// sent keep the old one alive through their shared pointer.
void FixtureServer::on(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = Route{std::make_shared<const Reply>(std::move(reply)), nullptr};
}

void FixtureServer::on(const std::string& method, const std::string& path, Responder responder) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = Route{nullptr, std::move(responder)};
}

std::vector<ReceivedRequest> FixtureServer::requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<ReceivedRequest> FixtureServer::requestsTo(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<ReceivedRequest> matching;
    std::copy_if(received_.begin(), received_.end(), std::back_inserter(matching),
                 [&path](const ReceivedRequest& request) { return request.path == path; });
    return matching;
}

std::optional<ReceivedRequest> FixtureServer::lastRequest(const std::string& path) const {
    // requestsTo() takes the mutex itself, so none is held here. It returns copies, which is why
    // the last one can be moved out.
    auto matching = requestsTo(path);
    return matching.empty() ? std::nullopt : std::optional<ReceivedRequest>(std::move(matching.back()));
}

void FixtureServer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        // Changed under the mutex so that a handler about to wait cannot miss the notification.
        // This has to come before stopping the library's server, whose listen loop ends only once
        // its handlers have returned, including those held by hang() or pause().
        stopping_ = true;
    }
    stopped_.notify_all();
    // A stop that races with the start of the listen loop can be missed: repeat it until the
    // loop has ended.
    while (listening_) {
        server_.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Waits for the given time and answers true when it has passed, false as soon as the server is
// stopping. Callers give up their body on false.
bool FixtureServer::pause(double seconds) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

void FixtureServer::handle(const httplib::Request& request, httplib::Response& response,
                           std::vector<ReceivedRequest::Part> parts) {
    // The server answers ranges itself, as each reply says; the library must not cut bodies.
    const_cast<httplib::Request&>(request).ranges.clear();
    ReceivedRequest received = record(request, std::move(parts));
    Route route;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the route is looked up, so requests that end in 404 or are never
        // answered show up in requests() too.
        received_.push_back(received);
        const auto found = routes_.find({request.method, request.path});
        if (found != routes_.end()) {
            // The route is copied so that the responder can run without the lock. A responder may
            // block for long, as the one from ReplyGate::hold() does, and meanwhile other requests
            // must be served and the test must be able to read the record.
            route = found->second;
        }
    }
    if (route.responder) {
        // A responder's reply gets shared ownership as well, because the body is written after
        // this method has returned.
        route.fixed = std::make_shared<const Reply>(route.responder(received));
    }
    if (!route.fixed) {
        response.status = 404;
        response.set_content("{}", "application/json");
        return;
    }
    answer(route.fixed, received, response);
}

void FixtureServer::answer(const std::shared_ptr<const Reply>& reply, const ReceivedRequest& received,
                           httplib::Response& response) {
    if (reply->neverAnswer) {
        std::unique_lock lock(mutex_);
        // Holds the connection open without a byte until stop(); the status is set only so that
        // the handler can finish.
        stopped_.wait(lock, [this] { return stopping_; });
        response.status = 503;
        return;
    }
    response.status = reply->status;
    for (const auto& [name, value] : reply->headers) {
        response.set_header(name, value);
    }
    const std::string& content = reply->body;
    std::size_t start = 0;
    if (reply->acceptRanges) {
        response.set_header("Accept-Ranges", "bytes");
        if (!reply->etag.empty()) {
            response.set_header("ETag", reply->etag);
        }
        const auto range = parseRange(received.header("Range").value_or(""));
        const auto ifRange = received.header("If-Range");
        // If-Range asks for the rest only if the file is unchanged. With another etag the range is
        // ignored and the whole body goes out under the reply's own status.
        if (range && (!ifRange || *ifRange == reply->etag)) {
            if (range->first >= content.size()) {
                response.status = 416;
                response.set_header("Content-Range", "bytes */" + std::to_string(content.size()));
                return;
            }
            start = range->first;
            response.status = 206;
            response.set_header("Content-Range", "bytes " + std::to_string(start) + "-" +
                                                     std::to_string(content.size() - 1) + "/" +
                                                     std::to_string(content.size()));
        }
    }
    // An empty body skips the writer below, so cutting, holding and chunking have no effect on it.
    if (content.empty()) {
        response.set_content("", reply->contentType.c_str());
        return;
    }
    // Writes some of the body from `offset` (counted from `start`) on; false drops the connection.
    auto writeBody = [this, reply, start](std::size_t offset, std::size_t remaining,
                                          httplib::DataSink& sink) {
        // The library calls this again with a higher offset until the body is complete, so each
        // limit below only shortens the current piece. The reply is captured by shared pointer
        // because these calls come after answer() has returned.
        std::size_t count = remaining;
        if (reply->cutOffAfter) {
            if (offset >= *reply->cutOffAfter) {
                return false;  // drops the connection mid-body
            }
            // With a cut after 100 bytes, the first piece is limited to 100 and the next call, at
            // offset 100, fails. For a range starting at 400 that is byte 500 of the file.
            count = std::min(count, *reply->cutOffAfter - offset);
        }
        if (reply->holdAfter) {
            if (offset < *reply->holdAfter) {
                // The piece ends exactly at the hold point, so that a later call arrives with an
                // equal offset and waits there. A hold point at or beyond the end of the body is
                // never reached.
                count = std::min(count, *reply->holdAfter - offset);
            } else if (offset == *reply->holdAfter) {
                while (!reply->released()) {
                    if (!pause(0.005)) {
                        return false;
                    }
                }
            }
        }
        if (reply->chunkSize > 0) {
            count = std::min(count, reply->chunkSize);
            // No pause before the first piece: 10 bytes in chunks of 4 go out as 4, 4 and 2, with
            // two pauses.
            if (offset > 0 && !pause(reply->chunkInterval)) {
                return false;
            }
        }
        return sink.write(reply->body.data() + start + offset, count);
    };
    // What remains from the range's start; the offsets passed to the writer count up to this, not
    // to the full size.
    const std::size_t length = content.size() - start;
    if (!reply->withoutLength) {
        response.set_content_provider(length, reply->contentType.c_str(), std::move(writeBody));
        return;
    }
    response.set_chunked_content_provider(
        reply->contentType.c_str(),
        [length, writeBody = std::move(writeBody)](std::size_t offset, httplib::DataSink& sink) {
            if (offset < length) {
                return writeBody(offset, length - offset, sink);
            }
            // Without a declared length the client learns of the end only from the closing chunk
            // that done() sends. A body cut earlier never gets it.
            sink.done();
            return true;
        });
}

// Holds back the whole reply, status and headers included. The responder shares the gate's state,
// so it may outlive the gate. After 20 seconds it replies even if the gate is closed; stopping the
// server does not shorten this wait.
FixtureServer::Responder ReplyGate::hold(Reply reply) const {
    return [state = state_, reply = std::move(reply)](const ReceivedRequest&) {
        std::unique_lock lock(state->mutex);
        state->opened.wait_for(lock, std::chrono::seconds(20), [&state] { return state->isOpen; });
        return reply;
    };
}

// Sends the headers and the first bytes, then waits at the hold point. The body writer polls
// released() there, without a time limit, until the gate opens or the server stops.
Reply ReplyGate::holdBodyAfter(Reply reply, std::size_t bytes) const {
    reply.holdAfter = bytes;
    reply.released = [state = state_] {
        std::lock_guard lock(state->mutex);
        return state->isOpen;
    };
    return reply;
}

void ReplyGate::open() {
    {
        std::lock_guard lock(state_->mutex);
        // Changed under the lock, so a responder between its check and its wait cannot miss the
        // wake-up.
        state_->isOpen = true;
    }
    state_->opened.notify_all();
}

}  // namespace parlivo::testing
