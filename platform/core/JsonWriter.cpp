/*
 * Turns a JSON value into indented text bytes, checking the whole tree first so that unwritable
 * content gives empty data instead of altered text or an exception.
 */
#include "platform/core/JsonWriter.h"

#include <cmath>

#include "platform/core/Value.h"

namespace parlivo::JsonWriter {

namespace {

bool isWritable(const Value& value) {
    switch (value.type()) {
        // The library's dump writes NaN and infinity as null without an error, so they have to be
        // caught before it runs.
        case Value::value_t::number_float:
            return std::isfinite(value.get<double>());
        case Value::value_t::binary:
        case Value::value_t::discarded:
            return false;
        case Value::value_t::array:
        case Value::value_t::object:
            // One bad leaf refuses the whole tree: [1, [NaN]] gives no bytes.
            for (const auto& element : value) {
                if (!isWritable(element)) {
                    return false;
                }
            }
            return true;
        default:
            return true;
    }
}

}  // namespace

Data prettyPrintedData(const Value& object) {
    if ((!object.is_array() && !object.is_object()) || !isWritable(object)) {
        return {};
    }
    std::string text;
    try {
        text = object.dump(2);
    } catch (const Value::type_error&) {
        return {};  // text that is not UTF-8
    }
    return Data(text.begin(), text.end());
}

}  // namespace parlivo::JsonWriter
