#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonValues.h"
#include "platform/core/MacroForEach.h"
#include "platform/core/Value.h"

namespace parlivo {

class JsonMappable;

// How a declared property holds its value, from its type code.
enum class JsonKind {
    Int8,        // "c"
    Int16,       // "s"
    Int32,       // "i", "l"
    UInt32,      // "I"
    Int64,       // "q"
    UInt64,      // "Q"
    Bool,        // "B"
    Float,       // "f"
    Double,      // "d"
    Text,        // "NSString"
    Date,        // "NSDate": seconds since 1970
    Number,      // "NSNumber"
    Data,        // "NSData"
    Array,       // "NSArray"
    Dictionary,  // "NSDictionary"
    Other,       // any other type: the value is kept as given
};

// One declared property: its name, its platform type code ("i" int32, "I" uint32, "s" int16,
// "l" int32, "q" int64, "Q" uint64, "B" bool, "c" int8, "f" float, "d" double, or a class name:
// "NSString", "NSDate", "NSNumber", "NSData", "NSArray", "NSDictionary") and its markers.
// Markers: "PrimaryKey" and "Unique" (read by the record store, for object properties only),
// "JsonOptional" (may be missing when filled from a dictionary).
class JsonProperty {
  public:
    // `markers` as declared, separated by commas ("PrimaryKey, Unique"); an unknown marker
    // throws std::invalid_argument.
    JsonProperty(std::string type, std::string name, std::string_view markers);

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    JsonKind kind() const { return kind_; }
    const std::vector<std::string>& markers() const { return markers_; }
    bool hasMarker(std::string_view marker) const;
    // An object property (a class name), as opposed to a scalar type code.
    bool isObject() const;
    // The platform's attribute text of the property: T@"NSString<PrimaryKey>",&,N,V_name for an
    // object, Ti,N,V_id for a scalar (scalars carry no markers).
    std::string attributes() const;

  private:
    std::string type_;
    std::string name_;
    JsonKind kind_;
    std::vector<std::string> markers_;
};

// The static description of a JsonMappable class: its name and its own properties in
// declaration order. One per class, made by the declaration macros on first use.
class JsonMappableClass {
  public:
    using Factory = std::shared_ptr<JsonMappable> (*)();

    // `allOptional`: every property may be missing or null when filled (the record store's
    // classes, whose columns may all be NULL).
    JsonMappableClass(std::string name, std::vector<JsonProperty> properties, bool allOptional,
                      Factory factory);

    const std::string& name() const { return name_; }
    const std::vector<JsonProperty>& properties() const { return properties_; }
    bool allOptional() const { return allOptional_; }
    // The index of the named property, none when the class has no such property.
    std::optional<std::size_t> indexOf(std::string_view name) const;
    bool isRequired(const JsonProperty& property) const;
    // A new, empty instance of the class.
    std::shared_ptr<JsonMappable> make() const { return factory_(); }
    // Where the properties' values lie in an instance's block of values.
    const JsonLayout& layout() const { return layout_; }
    // A number no other class description of the process has, even one made later at the same
    // address: what a cache keyed by the description checks.
    std::uint64_t serial() const { return serial_; }

  private:
    std::string name_;
    std::vector<JsonProperty> properties_;
    JsonLayout layout_;
    bool allOptional_;
    Factory factory_;
    std::uint64_t serial_;
};

// The base of models filled from a dictionary by property name. A property holds a value of
// its declared type or none (a new object's properties are all none); typed getters read none
// as 0, "", NO or empty.
class JsonMappable {
  public:
    virtual ~JsonMappable() = default;

    virtual const JsonMappableClass& jsonClass() const = 0;

    // Sets every property from the key of the same name, converting leniently to the declared
    // type (the text "42" into an integer gives 42, a number into a text its description). A
    // null value makes the property none. Fails, changing nothing, when the argument is not a
    // dictionary, when a required property's key is missing or null, or when a value cannot
    // become the property's type (a list into a number); then `error` (when given) says why.
    // Keys that are not properties are ignored; a missing optional key leaves its property as it is.
    bool fillWithDictionary(const Value& dictionary, std::string* error = nullptr);
    // The properties that hold a value, by name in declaration order; those holding none are
    // left out.
    Value toDictionary() const;

    // The property's value, null when it is none or the class has no such property.
    Value valueForKey(std::string_view name) const;
    // Converts as `fillWithDictionary` does; null makes the property none. NO (and no change)
    // when there is no such property or the value cannot be converted.
    bool setValueForKey(std::string_view name, const Value& value);
    bool isNull(std::string_view name) const;

    // A new instance of the class filled from the dictionary, none when the filling fails.
    static std::shared_ptr<JsonMappable> fromDictionary(const JsonMappableClass& type,
                                                        const Value& dictionary);
    // One instance per dictionary of the list, in order (other elements are skipped); none when
    // the argument is not a list or any dictionary fails to fill.
    static std::optional<std::vector<std::shared_ptr<JsonMappable>>> arrayFromDictionaries(
        const JsonMappableClass& type, const Value& list);

    // A new object of the class, its block of values in the same allocation after it: one
    // allocation instead of two for each object a class's factory makes.
    template <typename Class>
    static std::shared_ptr<Class> makeWithValues() {
        const JsonLayout& layout = Class::staticClass().layout();
        std::byte* trailing = nullptr;
        auto object = std::allocate_shared<Class>(TrailingBlockAllocator<Class>(layout.size(), &trailing));
        static_cast<JsonMappable&>(*object).values_.placeIn(layout, trailing);
        return object;
    }

  protected:
    // The value of the property at `index` of the class's properties (null for none).
    Value valueAt(std::size_t index) const;
    bool isNullAt(std::size_t index) const { return !values_.holds(index); }
    // Stores a value already of the property's type (a value converted for it, or null for none).
    void storeAt(std::size_t index, Value value);
    // Converts the value to the property's type and stores it; NO (and no change) when it cannot.
    bool assignAt(std::size_t index, Value value);
    // As assignAt, for a caller that has the property's kind at hand (a row read column by column).
    bool assignAs(JsonKind kind, std::size_t index, Value value);
    // Makes every property none and answers the writer of the values, for a reader that sets the
    // properties one after another (a row read column by column). `type` is this object's class,
    // which the reader has at hand.
    JsonValues::Writer clearValuesForWriting(const JsonMappableClass& type) {
        assert(&type == &jsonClass());
        return values_.clearAllForWriting(type.layout());
    }

    // The property at `index` as it is kept (`Slot`: the kind of its type code, see jsontype),
    // for the generated accessors and the readers and writers of rows.
    template <typename Slot>
    const Slot& slotAt(std::size_t index) const {
        static const Slot none{};
        const Slot* value = values_.find<Slot>(index);
        return value ? *value : none;
    }
    // The slot at `index`, marked as holding a value, for the caller to set.
    template <typename Slot>
    Slot& storedSlotAt(std::size_t index) {
        return values_.store<Slot>(index, [this]() -> const JsonLayout& { return jsonClass().layout(); });
    }
    template <typename Slot>
    void storeSlotAt(std::size_t index, Slot value) {
        storedSlotAt<Slot>(index) = std::move(value);
    }
    // Calls `visitor` with the property at `index` as it is kept (see JsonValues::visit).
    template <typename Visitor>
    decltype(auto) visitAt(std::size_t index, Visitor&& visitor) const {
        return values_.visit(index, std::forward<Visitor>(visitor));
    }

  private:
    JsonValues values_;
};

// The typed forms of the generated accessors, one per type code of the declarations.
namespace jsontype {

std::int64_t integerOf(const Value& value);
std::uint64_t unsignedOf(const Value& value);
double doubleOf(const Value& value);
bool boolOf(const Value& value);
std::string textOf(const Value& value);
Data dataOf(const Value& value);

// Each type code's accessor type (`Type`), the slot its value is kept in (`Slot`, one of
// JsonValues' kinds), and the conversions between them.
template <typename T>
struct Integer {
    using Type = T;
    using Slot = std::int64_t;
    static Type get(Slot value) { return static_cast<T>(value); }
    static Slot put(Type value) { return static_cast<std::int64_t>(value); }
};
template <typename T>
struct Unsigned {
    using Type = T;
    using Slot = std::uint64_t;
    static Type get(Slot value) { return static_cast<T>(value); }
    static Slot put(Type value) { return static_cast<std::uint64_t>(value); }
};
struct c : Integer<std::int8_t> {};
struct s : Integer<std::int16_t> {};
struct i : Integer<std::int32_t> {};
struct l : Integer<std::int32_t> {};
struct q : Integer<std::int64_t> {};
struct I : Unsigned<std::uint32_t> {};
struct Q : Unsigned<std::uint64_t> {};
struct B {
    using Type = bool;
    using Slot = bool;
    static Type get(Slot value) { return value; }
    static Slot put(Type value) { return value; }
};
struct f {
    using Type = float;
    using Slot = double;
    static Type get(Slot value) { return static_cast<float>(value); }
    static Slot put(Type value) { return static_cast<double>(value); }
};
struct d {
    using Type = double;
    using Slot = double;
    static Type get(Slot value) { return value; }
    static Slot put(Type value) { return value; }
};
struct NSString {
    using Type = std::string;
    using Slot = std::string;
    static const Type& get(const Slot& value) { return value; }
    static Slot put(Type value) { return value; }
};
// Seconds since 1970.
struct NSDate : d {};
struct NSData {
    using Type = Data;
    using Slot = Value;
    static Type get(const Slot& value) { return dataOf(value); }
    static Slot put(Type value) { return Value::binary(std::move(value)); }
};
// Kept as the dynamic value (null for none).
struct NSNumber {
    using Type = Value;
    using Slot = Value;
    static const Type& get(const Slot& value) { return value; }
    static Slot put(Type value) { return value; }
};
struct NSArray : NSNumber {};
struct NSDictionary : NSNumber {};

}  // namespace jsontype

template <typename Derived, typename Base>
std::vector<std::shared_ptr<Derived>> downcastAll(const std::vector<std::shared_ptr<Base>>& objects) {
    std::vector<std::shared_ptr<Derived>> result;
    result.reserve(objects.size());
    for (const auto& object : objects) {
        result.push_back(std::static_pointer_cast<Derived>(object));
    }
    return result;
}

}  // namespace parlivo

// The declaration of a JsonMappable class's properties, inside the class body:
//
//     class ModelSlide final : public JsonMappable {
//     public:
//         PARLIVO_JSON_MODEL(ModelSlide,
//             (i, slideId, setSlideId),
//             (NSString, imageUrl, setImageUrl),
//             (NSString, linkUrl, setLinkUrl, JsonOptional))
//     };
//
// Each entry is (type code, getter, setter, markers...). It generates, in declaration order,
// the typed getter and setter of every property (`std::int32_t slideId() const`,
// `void setSlideId(std::int32_t)`; NSString: std::string; NSDate: double seconds; NSData: Data;
// NSNumber, NSArray, NSDictionary: Value), the class's description (`staticClass()`), and
// `fromDictionary` / `arrayFromDictionaries` answering the class's own type.
#define PARLIVO_JSON_MODEL(Class, ...)                   \
    PARLIVO_JSON_DESCRIPTION_(Class, false, __VA_ARGS__) \
    PARLIVO_JSON_FROM_DICTIONARY_(Class)

// What every declaration macro generates: the description and the accessors.
// The description is made out of line, so that the path taken on every call once it is made is
// a test and a return.
// clang-format off
#define PARLIVO_JSON_DESCRIPTION_(Class, allOptional, ...)                                       \
    static const ::parlivo::JsonMappableClass& staticClass() {                                   \
        static const ::parlivo::JsonMappableClass description = []() __attribute__((noinline)) { \
            return ::parlivo::JsonMappableClass(                                                 \
                #Class, {PARLIVO_FOR_EACH(PARLIVO_JSON_PROPERTY_, __VA_ARGS__)}, allOptional,    \
                []() -> std::shared_ptr<::parlivo::JsonMappable> {                               \
                    return ::parlivo::JsonMappable::makeWithValues<Class>();                     \
                });                                                                              \
        }();                                                                                     \
        return description;                                                                      \
    }                                                                                            \
    const ::parlivo::JsonMappableClass& jsonClass() const override {                             \
        return staticClass();                                                                    \
    }                                                                                            \
    PARLIVO_FOR_EACH(PARLIVO_JSON_ACCESSORS_, __VA_ARGS__)
// clang-format on

#define PARLIVO_JSON_FROM_DICTIONARY_(Class)                                                \
    static std::shared_ptr<Class> fromDictionary(const ::parlivo::Value& dictionary) {      \
        return std::static_pointer_cast<Class>(                                             \
            ::parlivo::JsonMappable::fromDictionary(staticClass(), dictionary));            \
    }                                                                                       \
    static std::optional<std::vector<std::shared_ptr<Class>>> arrayFromDictionaries(        \
        const ::parlivo::Value& list) {                                                     \
        auto objects = ::parlivo::JsonMappable::arrayFromDictionaries(staticClass(), list); \
        if (!objects) {                                                                     \
            return std::nullopt;                                                            \
        }                                                                                   \
        return ::parlivo::downcastAll<Class>(*objects);                                     \
    }

#define PARLIVO_JSON_PROPERTY_(index, entry) \
    PARLIVO_PP_APPLY(PARLIVO_JSON_PROPERTY_I_, PARLIVO_PP_UNPAREN entry)
#define PARLIVO_JSON_PROPERTY_I_(type, getter, setter, ...) \
    ::parlivo::JsonProperty(#type, #getter, "" #__VA_ARGS__),

#define PARLIVO_JSON_ACCESSORS_(index, entry) \
    PARLIVO_PP_APPLY(PARLIVO_JSON_ACCESSORS_I_, index, PARLIVO_PP_UNPAREN entry)
#define PARLIVO_JSON_ACCESSORS_I_(index, type, getter, setter, ...)                            \
    ::parlivo::jsontype::type::Type getter() const {                                           \
        return ::parlivo::jsontype::type::get(slotAt<::parlivo::jsontype::type::Slot>(index)); \
    }                                                                                          \
    void setter(::parlivo::jsontype::type::Type value) {                                       \
        storeSlotAt(index, ::parlivo::jsontype::type::put(std::move(value)));                  \
    }
