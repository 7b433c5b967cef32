// Arbitrary bytes as the body of the chat-room directory server's reply (status 200), decoded
// as the HTTP client decodes it for the directory service (whatever the content type) and
// handed to both of its tasks, the room list's and the registration's. Beyond memory errors
// and exceptions it checks the tasks' promises: each handler runs once; the room list gives an
// error or rooms, never both nor neither, and no more rooms than the reply lists; the
// registration's message is "unknown error" whenever the reply is not a JSON object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "messaging/rooms/directory/KOVADemoFetchChatroomTask.h"
#include "messaging/rooms/directory/KOVADemoRegisterTask.h"
#include "messaging/rooms/directory/KOVADemoReply.h"
#include "platform/core/Value.h"
#include "platform/net/ReplyDecoding.h"

namespace {

using parlivo::KOVADemoError;
using parlivo::Value;

// The number of room items the reply holds, however they are spelled.
std::size_t listedItems(const std::optional<Value>& reply) {
    if (!reply || !reply->is_object() || !reply->contains("msg") || !(*reply)["msg"].is_object()) {
        return 0;
    }
    const Value& msg = (*reply)["msg"];
    return msg.contains("list") && msg["list"].is_array() ? msg["list"].size() : 0;
}

void checkRoomList(const std::optional<Value>& reply, const std::optional<KOVADemoError>& error) {
    int calls = 0;
    parlivo::KOVADemoFetchChatroomTask task(
        [&](const std::optional<KOVADemoError>& failure,
            const std::optional<parlivo::KOVADemoFetchChatroomTask::Rooms>& rooms) {
            ++calls;
            if (failure.has_value() == rooms.has_value()) {
                std::abort();
            }
            if (!rooms) {
                return;
            }
            if (rooms->size() > listedItems(reply)) {
                std::abort();
            }
            for (const auto& room : *rooms) {
                if (!room) {
                    std::abort();
                }
            }
        });
    task.onGetResponse_error(reply, error);
    if (calls != 1) {
        std::abort();
    }
}

void checkRegistration(const std::optional<Value>& reply, const std::optional<KOVADemoError>& error) {
    int calls = 0;
    parlivo::KOVADemoRegisterTask task(
        {"account", "token", "nickname"},
        [&](const std::optional<KOVADemoError>&, const std::optional<std::string>& errorMsg) {
            ++calls;
            if ((!reply || !reply->is_object()) && errorMsg != "unknown error") {
                std::abort();
            }
        });
    task.onGetResponse_error(reply, error);
    if (calls != 1) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace parlivo;
    static const HttpResponse response{"http://127.0.0.1/chatroom/homeList", 200, {}};
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto decoded = decodeJsonReply(response, body, {});
    const Value* reply = std::get_if<Value>(&decoded);
    // The service hands a task an empty body as invalid data and a body that is not JSON as
    // the decoder's error, with no reply.
    const std::optional<Value> handed =
        reply && !reply->is_null() ? std::optional<Value>(*reply) : std::nullopt;
    const std::optional<KOVADemoError> error =
        handed ? std::nullopt : std::optional<KOVADemoError>(kovademo::invalidData());
    checkRoomList(handed, error);
    checkRegistration(handed, error);
    return 0;
}
