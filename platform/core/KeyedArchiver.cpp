/*
 * Converts values to compact JSON bytes and back, with ill-formed UTF-8 replaced on the way out.
 */
#include "platform/core/KeyedArchiver.h"

#include "platform/core/Value.h"

namespace parlivo::KeyedArchiver {

Data archivedDataWithRootObject(const Value& root) {
    const auto text = root.dump(-1, ' ', false, Value::error_handler_t::replace);
    return Data(text.begin(), text.end());
}

std::optional<Value> unarchiveObjectWithData(const Data& data) {
    auto root = Value::parse(data.begin(), data.end(), nullptr, false);
    // An archived null parses to a real null value, so only a syntax error, including empty data,
    // gives none.
    if (root.is_discarded()) {
        return std::nullopt;
    }
    return root;
}

}  // namespace parlivo::KeyedArchiver
