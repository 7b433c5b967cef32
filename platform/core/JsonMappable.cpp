/*
 * Turns loosely typed JSON values into the typed properties a JsonMappableClass describes, and
 * back. A property's type code gives its kind, the kind gives its storage slot, and one index
 * addresses property, slot and value alike. Incoming values pass through converted, which fits
 * them to the kind or refuses them, and then storeAt, which writes the slot; assignAs skips the
 * conversion when holdsKind finds it needless. Filling from a dictionary converts everything
 * before it stores anything.
 */
#include "platform/core/JsonMappable.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <stdexcept>

#include "platform/core/Text.h"

namespace parlivo {

namespace {

// The first serial is 1, as fetch_add answers the value before the addition. Relaxed order is
// enough: the serials need only differ, and no other data is published through them.
std::uint64_t nextClassSerial() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Both "i" and "l" are held in 32 bits, so a wider number given to an "l" property wraps; "q" is
// the signed code for 64 bits.
const std::map<std::string, JsonKind, std::less<>>& kindsByType() {
    static const std::map<std::string, JsonKind, std::less<>> kinds = {
        {"c", JsonKind::Int8},          {"s", JsonKind::Int16},
        {"i", JsonKind::Int32},         {"l", JsonKind::Int32},
        {"I", JsonKind::UInt32},        {"q", JsonKind::Int64},
        {"Q", JsonKind::UInt64},        {"B", JsonKind::Bool},
        {"f", JsonKind::Float},         {"d", JsonKind::Double},
        {"NSString", JsonKind::Text},   {"NSDate", JsonKind::Date},
        {"NSNumber", JsonKind::Number}, {"NSData", JsonKind::Data},
        {"NSArray", JsonKind::Array},   {"NSDictionary", JsonKind::Dictionary},
    };
    return kinds;
}

// The constructor refuses any other marker. JsonOptional is the one isRequired reads; hasMarker
// and attributes treat them all alike.
constexpr std::string_view kKnownMarkers[] = {"PrimaryKey", "Unique", "JsonOptional"};

bool isScalarInput(const Value& value) {
    return value.is_number() || value.is_boolean() || value.is_string();
}

// The value as the kind holds it, none when it cannot be converted. Integers narrower than 64
// bits wrap as the platform's number conversions did.
std::optional<Value> converted(JsonKind kind, Value value) {
    switch (kind) {
        case JsonKind::Int8:
        case JsonKind::Int16:
        case JsonKind::Int32:
        case JsonKind::Int64:
        case JsonKind::UInt32:
        case JsonKind::UInt64: {
            if (!isScalarInput(value)) {
                return std::nullopt;
            }
            // Returned before the signed number below is made, because that has no room for values
            // from 2^63 up.
            if (kind == JsonKind::UInt64 && value.is_number_unsigned()) {
                return value;
            }
            const std::int64_t number = value.is_string()
                                            ? text::integerValue(value.get_ref<const std::string&>())
                                            : jsontype::integerOf(value);
            // Each narrow result is widened again to 64 bits, keeping its sign or lack of one,
            // which is the form storeAt reads. An Int8 given 200 becomes -56, an Int32 given
            // 3000000000 becomes -1294967296, and a UInt32 given -1 becomes 4294967295.
            switch (kind) {
                case JsonKind::Int8:
                    return static_cast<std::int64_t>(static_cast<std::int8_t>(number));
                case JsonKind::Int16:
                    return static_cast<std::int64_t>(static_cast<std::int16_t>(number));
                case JsonKind::Int32:
                    return static_cast<std::int64_t>(static_cast<std::int32_t>(number));
                case JsonKind::UInt32:
                    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(number));
                case JsonKind::UInt64:
                    // The constant is 2^63, the first real that a signed 64-bit number cannot
                    // hold; from there on the real itself is converted. Below it the signed number
                    // is reinterpreted, so -1 becomes 18446744073709551615.
                    return value.is_number_float() && value.get<double>() >= 9223372036854775808.0
                               ? Value(jsontype::unsignedOf(value))
                               : Value(static_cast<std::uint64_t>(number));
                default:
                    return number;
            }
        }
        case JsonKind::Bool:
            if (!isScalarInput(value)) {
                return std::nullopt;
            }
            return value.is_string() ? text::boolValue(value.get_ref<const std::string&>())
                                     : jsontype::boolOf(value);
        case JsonKind::Float:
        case JsonKind::Double: {
            if (!isScalarInput(value)) {
                return std::nullopt;
            }
            const double number = value.is_string() ? text::doubleValue(value.get_ref<const std::string&>())
                                                    : jsontype::doubleOf(value);
            // A Float is rounded to single precision but kept as a double, so 0.1 is held as about
            // 0.100000001490116.
            return kind == JsonKind::Float ? static_cast<double>(static_cast<float>(number)) : number;
        }
        case JsonKind::Text:
            if (value.is_string()) {
                return value;
            }
            if (value.is_number() || value.is_boolean()) {
                return valueDescription(value);
            }
            return std::nullopt;
        case JsonKind::Date:
            // A date is held as a plain real number. Text is refused here rather than parsed, and
            // so is a boolean.
            if (value.is_number()) {
                return value.get<double>();
            }
            return std::nullopt;
        case JsonKind::Number:
            if (value.is_number() || value.is_boolean()) {
                return value;
            }
            if (value.is_string()) {
                const auto& textValue = value.get_ref<const std::string&>();
                const double real = text::doubleValue(textValue);
                const std::int64_t integer = text::integerValue(textValue);
                // Text that reads as the same number both ways is held as an integer, so "12"
                // gives 12; "12.5" stays real because no integer equals it.
                return real == static_cast<double>(integer) ? Value(integer) : Value(real);
            }
            return std::nullopt;
        case JsonKind::Data:
            if (value.is_binary()) {
                return value;
            }
            return std::nullopt;
        case JsonKind::Array:
            if (value.is_array()) {
                return value;
            }
            return std::nullopt;
        case JsonKind::Dictionary:
            if (value.is_object()) {
                return value;
            }
            return std::nullopt;
        // A type code outside the table lands here: its value is kept as given, and a nested
        // dictionary stays a dictionary.
        case JsonKind::Other:
            return value;
    }
    return std::nullopt;
}

// The value is already as the kind holds it: converting it would give it back unchanged. Filling
// a record from its own stored row takes this path for nearly every column.
bool holdsKind(JsonKind kind, const Value& value) {
    switch (kind) {
        case JsonKind::Int32:
            // The number must survive the cast to 32 bits: 3000000000 comes back as -1294967296,
            // differs, and is left to converted to wrap. An unsigned number is left to it too, as
            // it must become a signed one.
            return value.is_number_integer() && !value.is_number_unsigned() &&
                   value.get<std::int64_t>() == static_cast<std::int32_t>(value.get<std::int64_t>());
        case JsonKind::Int64:
            return value.is_number_integer() && !value.is_number_unsigned();
        case JsonKind::UInt64:
            return value.is_number_unsigned();
        case JsonKind::Bool:
            return value.is_boolean();
        case JsonKind::Double:
        case JsonKind::Date:
            return value.is_number_float();
        case JsonKind::Text:
            return value.is_string();
        // Int8, Int16, UInt32 and Float come here because they may need narrowing. The remaining
        // kinds simply take the longer way through converted.
        default:
            return false;
    }
}

// Kinds of different widths share a slot, so the range of an Int8 or the precision of a Float is
// kept by converted alone; storing does not narrow again. Kinds without a slot of their own keep
// the whole Value as Dynamic.
JsonSlot slotOfKind(JsonKind kind) {
    switch (kind) {
        case JsonKind::Int8:
        case JsonKind::Int16:
        case JsonKind::Int32:
        case JsonKind::Int64:
            return JsonSlot::Integer;
        case JsonKind::UInt32:
        case JsonKind::UInt64:
            return JsonSlot::Unsigned;
        case JsonKind::Bool:
            return JsonSlot::Boolean;
        case JsonKind::Float:
        case JsonKind::Double:
        case JsonKind::Date:
            return JsonSlot::Real;
        case JsonKind::Text:
            return JsonSlot::Text;
        default:
            return JsonSlot::Dynamic;
    }
}

// Slot number i is that of property number i. Storing and reading rely on this, so the order of
// the properties must not change afterwards.
JsonLayout layoutOf(const std::vector<JsonProperty>& properties) {
    std::vector<JsonSlot> slots;
    slots.reserve(properties.size());
    for (const auto& property : properties) {
        slots.push_back(slotOfKind(property.kind()));
    }
    return JsonLayout(std::move(slots));
}

}  // namespace

JsonProperty::JsonProperty(std::string type, std::string name, std::string_view markers)
    : type_(std::move(type)), name_(std::move(name)) {
    const auto& kinds = kindsByType();
    const auto found = kinds.find(type_);
    kind_ = found != kinds.end() ? found->second : JsonKind::Other;
    // Takes one marker off the front each time round, so "PrimaryKey, JsonOptional" gives two,
    // trimmed. A comma at the very end is tolerated, as nothing is left after it, but an empty
    // marker between two commas is unknown and throws.
    while (!markers.empty()) {
        const auto comma = markers.find(',');
        std::string marker = text::trimmed(markers.substr(0, comma));
        markers = comma == std::string_view::npos ? std::string_view() : markers.substr(comma + 1);
        if (std::find(std::begin(kKnownMarkers), std::end(kKnownMarkers), marker) ==
            std::end(kKnownMarkers)) {
            // A misspelt JsonOptional would otherwise go unnoticed and leave the property
            // required.
            throw std::invalid_argument("unknown marker '" + marker + "' on the property " + name_);
        }
        markers_.push_back(std::move(marker));
    }
}

bool JsonProperty::hasMarker(std::string_view marker) const {
    return std::find(markers_.begin(), markers_.end(), marker) != markers_.end();
}

bool JsonProperty::isObject() const {
    // Scalar type codes are one letter; object types are class names.
    return type_.size() > 1;
}

// Writes the property in the style of the Objective-C runtime's attribute strings: type "i" and
// name "count" give Ti,N,V_count, and type "NSString" and name "title" give
// T@"NSString",&,N,V_title. Markers follow the class name, each in angle brackets; on a scalar
// they are left out, though hasMarker still finds them.
std::string JsonProperty::attributes() const {
    if (!isObject()) {
        return "T" + type_ + ",N,V_" + name_;
    }
    std::string text = "T@\"" + type_;
    for (const auto& marker : markers_) {
        text += "<" + marker + ">";
    }
    return text + "\",&,N,V_" + name_;
}

// The layout is computed from the member properties_, since the parameter has been moved from by
// then. Members are initialised in the order the class declares them, so properties_ must be
// declared before layout_.
JsonMappableClass::JsonMappableClass(std::string name, std::vector<JsonProperty> properties, bool allOptional,
                                     Factory factory)
    : name_(std::move(name)),
      properties_(std::move(properties)),
      layout_(layoutOf(properties_)),
      allOptional_(allOptional),
      factory_(factory),
      serial_(nextClassSerial()) {}

// Searches in order and compares exactly, case included; if two properties share a name, the first
// one is found.
std::optional<std::size_t> JsonMappableClass::indexOf(std::string_view name) const {
    for (std::size_t index = 0; index < properties_.size(); ++index) {
        if (properties_[index].name() == name) {
            return index;
        }
    }
    return std::nullopt;
}

bool JsonMappableClass::isRequired(const JsonProperty& property) const {
    return !allOptional_ && !property.hasMarker("JsonOptional");
}

// A required key must be present even if the object already holds a value for it, so this is no
// way to update a few properties of a class with required ones. Keys that name no property are
// ignored. The error may be null, and is written only on failure.
bool JsonMappable::fillWithDictionary(const Value& dictionary, std::string* error) {
    const auto& type = jsonClass();
    auto failure = [&](std::string message) {
        if (error) {
            *error = type.name() + ": " + message;
        }
        return false;
    };
    if (!dictionary.is_object()) {
        return failure("a dictionary is needed, not " + std::string(dictionary.type_name()));
    }
    // Everything is converted first, so a failure leaves the object as it was.
    std::vector<std::optional<Value>> updates(type.properties().size());
    // Each update ends in one of three states: empty leaves the property alone, a null clears it,
    // and any other value is stored.
    for (std::size_t index = 0; index < updates.size(); ++index) {
        const auto& property = type.properties()[index];
        const auto found = dictionary.find(property.name());
        if (found == dictionary.end() || found->is_null()) {
            if (type.isRequired(property)) {
                return failure("the required key \"" + property.name() + "\" is missing or null");
            }
            // An optional key given as null clears the property, while one that is absent leaves
            // the present value standing.
            if (found != dictionary.end()) {
                updates[index] = Value();
            }
            continue;
        }
        updates[index] = converted(property.kind(), *found);
        if (!updates[index]) {
            return failure("the key \"" + property.name() + "\" holds " + found->type_name() + ", not " +
                           property.type());
        }
    }
    // Every failure has returned by now. The values are already converted, so they go straight to
    // storeAt.
    for (std::size_t index = 0; index < updates.size(); ++index) {
        if (updates[index]) {
            storeAt(index, std::move(*updates[index]));
        }
    }
    return true;
}

// Null properties are left out rather than written as null. Filling another object from the result
// therefore leaves those properties as they were there, and fails if one of them is required.
Value JsonMappable::toDictionary() const {
    Value dictionary = Value::object();
    const auto& properties = jsonClass().properties();
    for (std::size_t index = 0; index < properties.size(); ++index) {
        if (!isNullAt(index)) {
            dictionary[properties[index].name()] = valueAt(index);
        }
    }
    return dictionary;
}

// An unknown name answers null, just as a property without a value does; indexOf tells the two
// apart.
Value JsonMappable::valueForKey(std::string_view name) const {
    const auto index = jsonClass().indexOf(name);
    return index ? valueAt(*index) : Value();
}

// False means either that the name is unknown or that the value does not convert; the object is
// unchanged in both cases.
bool JsonMappable::setValueForKey(std::string_view name, const Value& value) {
    const auto index = jsonClass().indexOf(name);
    return index && assignAt(*index, value);
}

bool JsonMappable::isNull(std::string_view name) const {
    const auto index = jsonClass().indexOf(name);
    return !index || isNullAt(*index);
}

// Answers null when the dictionary does not fit. The reason is not passed on; a caller who needs
// it makes the object and calls fillWithDictionary with an error string.
std::shared_ptr<JsonMappable> JsonMappable::fromDictionary(const JsonMappableClass& type,
                                                           const Value& dictionary) {
    auto object = type.make();
    return object->fillWithDictionary(dictionary) ? object : nullptr;
}

std::optional<std::vector<std::shared_ptr<JsonMappable>>> JsonMappable::arrayFromDictionaries(
    const JsonMappableClass& type, const Value& list) {
    if (!list.is_array()) {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<JsonMappable>> objects;
    for (const auto& element : list) {
        // An element that is no dictionary is skipped, but a dictionary that does not fit fails
        // the whole list. The result can thus be shorter than the list, and positions in the two
        // need not match.
        if (!element.is_object()) {
            continue;
        }
        auto object = fromDictionary(type, element);
        if (!object) {
            return std::nullopt;
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

Value JsonMappable::valueAt(std::size_t index) const {
    return visitAt(index, [](const auto& value) { return Value(value); });
}

// Expects null or a value already fitted to the property's kind: it reads the value by slot and
// reports no mismatch, so a number sent to a Text slot would be stored as empty text.
void JsonMappable::storeAt(std::size_t index, Value value) {
    // Null is handled before the slots, because the readers below turn it into an ordinary value:
    // doubleOf, for one, would make it 0.0.
    if (value.is_null()) {
        values_.clear(index);
        return;
    }
    switch (jsonClass().layout().slot(index)) {
        case JsonSlot::Integer:
            storeSlotAt(index, jsontype::integerOf(value));
            break;
        case JsonSlot::Unsigned:
            storeSlotAt(index, jsontype::unsignedOf(value));
            break;
        case JsonSlot::Boolean:
            storeSlotAt(index, jsontype::boolOf(value));
            break;
        case JsonSlot::Real:
            storeSlotAt(index, jsontype::doubleOf(value));
            break;
        case JsonSlot::Text:
            storeSlotAt(index, value.is_string() ? std::move(value.get_ref<std::string&>()) : std::string());
            break;
        case JsonSlot::Dynamic:
            storeSlotAt(index, std::move(value));
            break;
    }
}

bool JsonMappable::assignAt(std::size_t index, Value value) {
    // An index past the last property throws std::out_of_range here.
    return assignAs(jsonClass().properties().at(index).kind(), index, std::move(value));
}

// The kind must be the one of the property at this index, as it decides the conversion while the
// layout decides the storage.
bool JsonMappable::assignAs(JsonKind kind, std::size_t index, Value value) {
    // Null clears any property, required or not; isRequired counts only when a dictionary fills
    // the object.
    if (value.is_null() || holdsKind(kind, value)) {
        storeAt(index, std::move(value));
        return true;
    }
    // A refused value leaves the property with what it held before.
    auto result = converted(kind, std::move(value));
    if (!result) {
        return false;
    }
    storeAt(index, std::move(*result));
    return true;
}

namespace jsontype {

std::int64_t integerOf(const Value& value) {
    return valueIntegerValue(value);
}

std::uint64_t unsignedOf(const Value& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_float() && value.get<double>() >= 9223372036854775808.0) {
        const double number = value.get<double>();
        // The literal rounds to 2^64 as a double, and casting a real that large to 64 bits is
        // undefined, so it is capped first: 1e19 converts exactly, 1e20 gives the largest unsigned
        // number.
        return number >= 18446744073709551615.0 ? std::numeric_limits<std::uint64_t>::max()
                                                : static_cast<std::uint64_t>(number);
    }
    // A negative integer wraps, so -1 becomes 18446744073709551615.
    return static_cast<std::uint64_t>(integerOf(value));
}

double doubleOf(const Value& value) {
    switch (value.type()) {
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float:
            return value.get<double>();
        case Value::value_t::boolean:
            return value.get<bool>() ? 1.0 : 0.0;
        // Text counts as 0.0 here, even "3.5"; converted parses texts itself before a Real slot is
        // written.
        default:
            return 0.0;
    }
}

bool boolOf(const Value& value) {
    // A real is compared as it is, so that 0.5 counts as true instead of first losing its
    // fraction.
    return value.is_number_float() ? value.get<double>() != 0.0 : integerOf(value) != 0;
}

// Any other type gives an empty text, so a caller cannot tell a mismatch from a text that is
// empty; dataOf treats binary data the same way.
std::string textOf(const Value& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

Data dataOf(const Value& value) {
    return value.is_binary() ? Data(value.get_binary()) : Data();
}

}  // namespace jsontype

}  // namespace parlivo
