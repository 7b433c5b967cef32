/*
 * Reads the two parts of a page reply, its rows and its total, independently of each other. Rows
 * go one at a time through JsonMappable, and one that cannot be mapped costs only itself.
 */
#include "records/PagedReply.h"

#include <spdlog/spdlog.h>

#include "platform/core/Value.h"

namespace parlivo::PagedReply {

std::vector<std::shared_ptr<JsonMappable>> items(const JsonMappableClass& type, const Value& data,
                                                 const std::string& key) {
    std::vector<std::shared_ptr<JsonMappable>> records;
    const Value& list = valueMember(data, key);
    if (!list.is_array()) {
        return records;
    }
    for (std::size_t index = 0; index < list.size(); ++index) {
        // Elements that are no objects, null among them, are dropped without a log line, so a
        // record's position in the result can differ from its index in the reply.
        if (!list[index].is_object()) {
            continue;
        }
        if (auto record = JsonMappable::fromDictionary(type, list[index])) {
            records.push_back(std::move(record));
        } else {
            spdlog::warn("Page list \"{}\": skipped the incomplete {} at index {}", key, type.name(), index);
        }
    }
    return records;
}

bool makesItem(const JsonMappableClass& type, const Value& element) {
    // Builds a full record just to test it, under the same two conditions as items; change both
    // together.
    return element.is_object() && JsonMappable::fromDictionary(type, element) != nullptr;
}

std::int32_t total(const Value& data) {
    return static_cast<std::int32_t>(valueIntegerValue(valueMember(data, "total")));
}

}  // namespace parlivo::PagedReply
