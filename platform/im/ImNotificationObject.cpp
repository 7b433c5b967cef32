#include "platform/im/ImNotificationObject.h"

namespace parlivo {

Value ImNotificationObject::encode() const {
    const auto team = std::dynamic_pointer_cast<ImTeamNotificationContent>(content);
    return team ? Value{{"team", true}, {"operationType", team->operationType}} : Value::object();
}

std::shared_ptr<ImNotificationObject> ImNotificationObject::read(const Value& fields) {
    auto object = std::make_shared<ImNotificationObject>();
    if (fields.value("team", false)) {
        auto team = std::make_shared<ImTeamNotificationContent>();
        team->operationType = fields.value("operationType", 0);
        object->content = std::move(team);
    }
    return object;
}

}  // namespace parlivo
