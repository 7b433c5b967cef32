#include "platform/im/ImNotificationObject.h"

namespace parlivo {

Value ImNotificationObject::encode() const {
    const auto team = std::dynamic_pointer_cast<ImTeamNotificationContent>(content);
    if (!team) {
        return Value::object();
    }
    return Value{{"team", true},
                 {"operationType", team->operationType},
                 {"sourceID", team->sourceID},
                 {"targetIDs", team->targetIDs},
                 {"teamName", team->teamName}};
}

std::shared_ptr<ImNotificationObject> ImNotificationObject::read(const Value& fields) {
    auto object = std::make_shared<ImNotificationObject>();
    if (fields.value("team", false)) {
        auto team = std::make_shared<ImTeamNotificationContent>();
        team->operationType = fields.value("operationType", 0);
        team->sourceID = fields.value("sourceID", std::string());
        team->teamName = fields.value("teamName", std::string());
        if (fields.contains("targetIDs") && fields["targetIDs"].is_array()) {
            for (const auto& target : fields["targetIDs"]) {
                if (target.is_string()) {
                    team->targetIDs.push_back(target.get<std::string>());
                }
            }
        }
        object->content = std::move(team);
    }
    return object;
}

}  // namespace parlivo
