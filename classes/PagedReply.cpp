/*
 * Reads the record list and the total out of a paged reply, treating a reply that is not an object
 * like one that lacks the key.
 */
#include "classes/PagedReply.h"

namespace parlivo::PagedReply {

namespace {

const Value& member(const Value& data, const std::string& key) {
    // Static because the function returns a reference: a local null value would be gone before the
    // caller read it.
    static const Value none;
    if (!data.is_object()) {
        return none;
    }
    const auto found = data.find(key);
    return found == data.end() ? none : *found;
}

}  // namespace

std::vector<std::shared_ptr<JsonMappable>> items(const JsonMappableClass& type, const Value& data,
                                                 const std::string& key) {
    auto records = JsonMappable::arrayFromDictionaries(type, member(data, key));
    return records ? std::move(*records) : std::vector<std::shared_ptr<JsonMappable>>();
}

std::int32_t total(const Value& data) {
    return static_cast<std::int32_t>(valueIntegerValue(member(data, "total")));
}

}  // namespace parlivo::PagedReply
