#include "platform/im/ImMessage.h"

namespace parlivo {

namespace {

Value encodeSetting(const ImMessageSetting& setting) {
    return Value{{"historyEnabled", setting.historyEnabled},
                 {"roamingEnabled", setting.roamingEnabled},
                 {"syncEnabled", setting.syncEnabled},
                 {"apnsEnabled", setting.apnsEnabled},
                 {"shouldBeCounted", setting.shouldBeCounted}};
}

ImMessageSetting decodeSetting(const Value& fields) {
    ImMessageSetting setting;
    if (fields.is_object()) {
        setting.historyEnabled = fields.value("historyEnabled", true);
        setting.roamingEnabled = fields.value("roamingEnabled", true);
        setting.syncEnabled = fields.value("syncEnabled", true);
        setting.apnsEnabled = fields.value("apnsEnabled", true);
        setting.shouldBeCounted = fields.value("shouldBeCounted", true);
    }
    return setting;
}

}  // namespace

Value ImMessage::encode() const {
    return Value{{"id", messageId},
                 {"type", messageType()},
                 {"text", text},
                 {"object", messageObject ? messageObject->encode() : Value::object()},
                 {"setting", encodeSetting(setting)},
                 {"apnsContent", apnsContent},
                 {"remoteExt", remoteExt},
                 {"localExt", localExt},
                 {"from", from},
                 {"sessionId", session.sessionId},
                 {"sessionType", static_cast<int>(session.sessionType)},
                 {"timestamp", timestamp},
                 {"deliveryState", deliveryState},
                 {"received", isReceivedMsg},
                 {"played", isPlayed},
                 {"remoteRead", isRemoteRead}};
}

std::shared_ptr<ImMessage> ImMessage::decode(const Value& fields) {
    if (!fields.is_object() || !fields.contains("id") || !fields["id"].is_string()) {
        return nullptr;
    }
    auto message = std::make_shared<ImMessage>();
    message->messageId = fields["id"].get<std::string>();
    message->text = fields.value("text", std::string());
    message->messageObject =
        ImMessageObject::decode(fields.value("type", 0), fields.value("object", Value::object()));
    message->setting = decodeSetting(fields.value("setting", Value::object()));
    message->apnsContent = fields.value("apnsContent", std::string());
    message->remoteExt = fields.value("remoteExt", Value::object());
    message->localExt = fields.value("localExt", Value::object());
    message->from = fields.value("from", std::string());
    message->session = ImSession{fields.value("sessionId", std::string()),
                                 static_cast<ImSessionType>(fields.value("sessionType", 0))};
    message->timestamp = fields.value("timestamp", 0.0);
    message->deliveryState = fields.value("deliveryState", 0);
    message->isReceivedMsg = fields.value("received", false);
    message->isPlayed = fields.value("played", false);
    message->isRemoteRead = fields.value("remoteRead", false);
    return message;
}

std::shared_ptr<ImMessage> ImMessage::copy() const {
    return decode(encode());
}

}  // namespace parlivo
