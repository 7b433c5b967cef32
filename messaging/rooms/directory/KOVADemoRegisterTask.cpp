/*
 * Builds the form request that registers a test account and reports the server's answer. Unlike
 * the room list task, it hands over a message next to the error, so a refusal can be shown in the
 * server's words.
 */
#include "messaging/rooms/directory/KOVADemoRegisterTask.h"

#include "messaging/config/KOVADemoConfig.h"
#include "messaging/rooms/directory/KOVADemoReply.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/Value.h"
#include "platform/im/ImClient.h"
#include "platform/net/FormEncoding.h"

namespace parlivo {

HttpRequest KOVADemoRegisterTask::taskRequest() const {
    using formencoding::percentEscaped;
    HttpRequest request;
    // The server's protocol spells the method so.
    request.method = "Post";
    request.url = KOVADemoConfig::sharedConfig()->apiURL() + "/createDemoUser";
    request.contentType = "application/x-www-form-urlencoded;charset=utf-8";
    request.headers = {{"User-Agent", "zyn_demo_ios"}, {"appkey", ImClient::instance()->appKey()}};
    request.body = "username=" + percentEscaped(data.account) + "&password=" + percentEscaped(data.token) +
                   "&nickname=" + percentEscaped(data.nickname);
    return request;
}

void KOVADemoRegisterTask::onGetResponse_error(const std::optional<Value>& reply,
                                               const std::optional<KOVADemoError>& error) {
    if (!handler) {
        return;
    }
    const auto failure = kovademo::replyError(reply, error);
    // These are the cases where replyError fails without reading "res", so failure is set here and
    // there is no "errmsg" to read.
    if (!reply || !reply->is_object() || error) {
        handler(failure, "unknown error");
        return;
    }
    // Reached on success and on refusal alike: a "res" of 414 gives an error of code 414 along
    // with the server's text.
    handler(failure, NSDictionaryKOVAJson::jsonString(*reply, "errmsg"));
}

}  // namespace parlivo
