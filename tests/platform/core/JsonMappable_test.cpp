/*
 * Exercises a model class whose properties are declared through a macro. Values go in by filling
 * from a dictionary, by key or by typed setter, and come out by key, by typed getter or as a
 * dictionary. Filling and setting by key convert the input to the declared type or refuse it.
 * Having no value is a state of its own, apart from zero or empty text, and the tests follow it
 * through filling, copying, moving and assigning. The rest covers building lists of objects, the
 * attribute text of a declaration and the size limit of the macro.
 */
#include "platform/core/JsonMappable.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

// One property for each of fifteen type codes. Only count and name lack JsonOptional, so each
// dictionary must supply both. The order matters: tests below look up entries 0, 2 and 14 and
// expect fifteen in all.
class Sample final : public JsonMappable {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(Sample,
        (i, count, setCount),
        (NSString, name, setName),
        (I, unsignedCount, setUnsignedCount, JsonOptional),
        (s, shortNumber, setShortNumber, JsonOptional),
        (c, charNumber, setCharNumber, JsonOptional),
        (q, big, setBig, JsonOptional),
        (Q, bigUnsigned, setBigUnsigned, JsonOptional),
        (B, flag, setFlag, JsonOptional),
        (f, ratio, setRatio, JsonOptional),
        (d, amount, setAmount, JsonOptional),
        (NSDate, when, setWhen, JsonOptional),
        (NSNumber, number, setNumber, JsonOptional),
        (NSData, bytes, setBytes, JsonOptional),
        (NSArray, list, setList, JsonOptional),
        (NSDictionary, map, setMap, JsonOptional))
    // clang-format on
};

// Fills a new object with one input under test and gives back what was stored; whether the filling
// succeeded goes to `filled`.
Value filledWith(const std::string& key, const Value& input, bool* filled) {
    // Both required keys get valid values first, so only the tested input can make the filling
    // fail. When the key is itself count or name, the next line replaces the default.
    Value dictionary{{"count", 0}, {"name", "n"}};
    dictionary[key] = input;
    Sample sample;
    *filled = sample.fillWithDictionary(dictionary);
    return sample.valueForKey(key);
}

TEST(JsonMappableTest, FillingConvertsLenientlyToTheDeclaredType) {
    const auto int64Max = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* key;
        Value input;
        Value expected;
    };
    // Integers narrower than 64 bits keep their low bits: 70000 - 65536 = 4464 in 16 bits, and 300
    // - 256 = 44 in 8. Numbers too big for the signed 64-bit property stop at its maximum instead.
    // Text gives its leading number, so " -7 apples" is -7 and "abc" is 0.
    const Case cases[] = {
        {"count", "42", 42},
        {"count", " -7 apples", -7},
        {"count", "abc", 0},
        {"count", 42.9, 42},
        {"count", true, 1},
        {"count", 4294967297LL, 1},  // wraps to 32 bits
        {"unsignedCount", -1, 4294967295u},
        {"shortNumber", 70000, 4464},
        {"charNumber", 300, 44},
        {"big", 1e30, int64Max},  // saturates
        {"big", "9223372036854775808", int64Max},
        {"bigUnsigned", std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max()},
        {"flag", "yes", true},
        {"flag", "0", false},
        {"flag", 2, true},
        {"flag", 0.5, true},
        {"ratio", "0.1", static_cast<double>(0.1f)},
        {"amount", "1.5", 1.5},
        {"name", 12, "12"},
        {"name", 1.5, "1.5"},
        {"name", true, "1"},
        {"when", 1700000000.5, 1700000000.5},
        {"number", "12", 12},
        {"number", "1.5", 1.5},
        {"number", false, false},
        {"bytes", Value::binary(Data{1, 2}), Value::binary(Data{1, 2})},
        {"list", Value::array({1, "a"}), Value::array({1, "a"})},
        {"map", Value{{"a", 1}}, Value{{"a", 1}}},
        // Already of the declared type: kept as it is.
        {"count", -2147483648LL, -2147483648LL},
        {"big", int64Max, int64Max},
        {"flag", false, false},
        {"amount", 2.25, 2.25},
        {"name", "as is", "as is"},
        {"when", 5.5, 5.5},
        // The right kind of number but not of the declared width or sign: converted all the same.
        {"count", 2147483648LL, -2147483648LL},
        {"big", std::numeric_limits<std::uint64_t>::max(), int64Max},
        {"unsignedCount", 4294967296u, 0u},
        {"bigUnsigned", -1, std::numeric_limits<std::uint64_t>::max()},
        {"when", 7, 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- " + c.input.dump());
        bool filled = false;
        const auto stored = filledWith(c.key, c.input, &filled);
        EXPECT_TRUE(filled);
        EXPECT_EQ(stored, c.expected);
        // Equal numbers are not enough: the integer 7 given to "when" must come back as a
        // floating-point 7.0.
        EXPECT_EQ(stored.type(), c.expected.type());
        // Setting one property converts as filling does.
        Sample sample;
        EXPECT_TRUE(sample.setValueForKey(c.key, c.input));
        EXPECT_EQ(sample.valueForKey(c.key), c.expected);
        EXPECT_EQ(sample.valueForKey(c.key).type(), c.expected.type());
    }
}

TEST(JsonMappableTest, AValueThatCannotBecomeTheTypeFailsTheFilling) {
    // These differ in shape, not just in width or sign. Text such as "abc" still becomes 0 for a
    // number, but a date takes no text, and even an empty list is refused as a dictionary.
    const std::pair<const char*, Value> cases[] = {
        {"name", Value::array({1})}, {"count", Value{{"a", 1}}}, {"when", "2020-01-01"},
        {"bytes", "text"},           {"list", "text"},           {"map", Value::array()},
    };
    for (const auto& [key, input] : cases) {
        SCOPED_TRACE(key);
        // Starts as the opposite of the expected result, so the check proves that the filling
        // reported failure.
        bool filled = true;
        filledWith(key, input, &filled);
        EXPECT_FALSE(filled);
    }
}

TEST(JsonMappableTest, ARequiredKeyMissingOrNullFailsAndChangesNothing) {
    Sample sample;
    // Gives every later refusal something to overwrite by mistake.
    ASSERT_TRUE(sample.fillWithDictionary(Value{{"count", 5}, {"name", "first"}, {"amount", 2.5}}));
    std::string error;
    // Here count is valid and only name is missing. That count still reads 5 afterwards shows
    // nothing is stored until the whole dictionary is accepted.
    EXPECT_FALSE(sample.fillWithDictionary(Value{{"count", 6}}, &error));
    EXPECT_NE(error.find("\"name\""), std::string::npos);
    EXPECT_FALSE(sample.fillWithDictionary(Value{{"count", 6}, {"name", nullptr}}));
    EXPECT_FALSE(sample.fillWithDictionary(Value::array()));
    EXPECT_EQ(sample.count(), 5);
    EXPECT_EQ(sample.name(), "first");

    // An optional key that is missing leaves its property; a null one makes it none.
    ASSERT_TRUE(sample.fillWithDictionary(Value{{"count", 6}, {"name", "second"}}));
    // The second filling did not mention amount, so 2.5 is left from the first one.
    EXPECT_DOUBLE_EQ(sample.amount(), 2.5);
    ASSERT_TRUE(sample.fillWithDictionary(Value{{"count", 6}, {"name", "second"}, {"amount", nullptr}}));
    EXPECT_TRUE(sample.isNull("amount"));
}

TEST(JsonMappableTest, APropertyIsNoneUntilSetAndTypedGettersReadNoneAsZero) {
    Sample sample;
    EXPECT_TRUE(sample.isNull("count"));
    EXPECT_EQ(sample.count(), 0);
    EXPECT_EQ(sample.name(), "");
    EXPECT_FALSE(sample.flag());
    EXPECT_TRUE(sample.bytes().empty());
    EXPECT_TRUE(sample.number().is_null());
    // Properties without a value are left out, not written as zeros, although the getters above
    // read zero.
    EXPECT_EQ(sample.toDictionary(), Value::object());

    // Zero is a value like any other: count() reads 0 before and after this call, and only isNull
    // tells the two apart.
    sample.setCount(0);
    sample.setName("x");
    sample.setBytes(Data{9});
    EXPECT_FALSE(sample.isNull("count"));
    EXPECT_EQ(sample.bytes(), Data{9});
    // Only the properties holding a value, in declaration order.
    EXPECT_EQ(sample.toDictionary().dump(),
              Value({{"count", 0}, {"name", "x"}, {"bytes", Value::binary({9})}}).dump());

    EXPECT_TRUE(sample.setValueForKey("name", nullptr));
    EXPECT_TRUE(sample.isNull("name"));
    EXPECT_TRUE(sample.setValueForKey("count", "12"));
    EXPECT_EQ(sample.count(), 12);
    // A refused value leaves the earlier one in place, so count stays 12.
    EXPECT_FALSE(sample.setValueForKey("count", Value::array()));
    EXPECT_EQ(sample.count(), 12);
    // An unknown key is refused by the result, without an exception, and reads as none.
    EXPECT_FALSE(sample.setValueForKey("noSuchProperty", 1));
    EXPECT_TRUE(sample.isNull("noSuchProperty"));
}

TEST(JsonMappableTest, CopiesAreDeepAndEachKeepsItsOwnValues) {
    Sample original;
    const std::string longName(100, 'n');  // past the text's inline buffer
    original.setName(longName);
    original.setBig(-5);
    original.setMap(Value{{"k", 1}});
    original.setBytes(Data{1, 2});

    // Each change below is made to the copy only, with text, a dictionary and a number set to
    // none, so storage shared between the two would show in the original.
    Sample copy = original;
    copy.setName("other");
    copy.setMap(Value{{"k", 2}});
    copy.setValueForKey("big", nullptr);
    EXPECT_EQ(original.name(), longName);
    EXPECT_EQ(original.map(), (Value{{"k", 1}}));
    EXPECT_EQ(original.big(), -5);
    EXPECT_EQ(copy.bytes(), (Data{1, 2}));
    EXPECT_TRUE(copy.isNull("big"));
    EXPECT_TRUE(copy.isNull("count"));

    Sample assigned;
    assigned.setCount(3);
    assigned = copy;
    // Assignment replaces the whole state: the 3 set before is gone because the source has no
    // count.
    EXPECT_TRUE(assigned.isNull("count"));
    EXPECT_EQ(assigned.name(), "other");
    Sample moved = std::move(assigned);
    EXPECT_EQ(moved.toDictionary(), copy.toDictionary());
    // A copy of an object never given a value holds none either.
    const Sample empty;
    const Sample emptyCopy = empty;
    EXPECT_EQ(emptyCopy.toDictionary(), Value::object());
}

TEST(JsonMappableTest, AnObjectTheClassMakesKeepsItsValuesThroughCopiesMovesAndAssignments) {
    // The class makes its objects with their values in the same allocation.
    auto made = std::static_pointer_cast<Sample>(Sample::staticClass().make());
    EXPECT_EQ(made->toDictionary(), Value::object());
    const std::string longName(100, 'n');  // past the text's inline buffer
    made->setName(longName);
    made->setMap(Value{{"k", 1}});
    made->setBig(-5);

    const Sample copy = *made;
    // This empties the object itself, not the pointer, so `made` still points to an object, which
    // must take new values afterwards.
    Sample moved = std::move(*made);
    EXPECT_EQ(copy.toDictionary(), moved.toDictionary());
    EXPECT_EQ(moved.name(), longName);
    EXPECT_EQ(moved.map(), (Value{{"k", 1}}));
    made->setName("again");
    EXPECT_EQ(made->name(), "again");

    *made = copy;
    EXPECT_EQ(made->toDictionary(), copy.toDictionary());
    made->setName("changed");
    EXPECT_EQ(copy.name(), longName);
    // The allocation outlives the object while a weak pointer holds it.
    const std::weak_ptr<Sample> watcher = made;
    // This is the last owner, so the object ends here while the weak pointer remains. The moved-to
    // object has its own values and still reads -5.
    made.reset();
    EXPECT_TRUE(watcher.expired());
    EXPECT_EQ(moved.big(), -5);
}

TEST(JsonMappableTest, ListsOfDictionariesBecomeObjectsOrNothing) {
    // An element that is no dictionary is skipped, so three elements give two objects and index 1
    // is "b".
    const auto built = Sample::arrayFromDictionaries(Value::array(
        {Value{{"count", 1}, {"name", "a"}}, "not a dictionary", Value{{"count", 2}, {"name", "b"}}}));
    ASSERT_TRUE(built.has_value());
    ASSERT_EQ(built->size(), 2u);
    EXPECT_EQ((*built)[1]->name(), "b");

    // A dictionary lacking a required key is not skipped: the second has no name, so the whole
    // list is refused, including the valid first element.
    EXPECT_FALSE(Sample::arrayFromDictionaries(
        Value::array({Value{{"count", 1}, {"name", "a"}}, Value{{"count", 2}}})));
    EXPECT_FALSE(Sample::arrayFromDictionaries(Value{{"count", 1}}));
    EXPECT_EQ(Sample::fromDictionary(Value{{"count", 1}}), nullptr);
    EXPECT_EQ(Sample::fromDictionary(Value{{"count", 1}, {"name", "a"}})->count(), 1);
}

TEST(JsonMappableTest, DeclarationsGiveThePlatformAttributeTextAndRefuseUnknownMarkers) {
    // Each marker goes in angle brackets after the class name. Markers are matched by case, so
    // "Primarykey" with a small k throws below.
    EXPECT_EQ(JsonProperty("NSString", "name", "PrimaryKey, Unique").attributes(),
              "T@\"NSString<PrimaryKey><Unique>\",&,N,V_name");
    EXPECT_EQ(JsonProperty("i", "id", "").attributes(), "Ti,N,V_id");
    EXPECT_THROW(JsonProperty("NSString", "name", "Primarykey"), std::invalid_argument);
    const auto& type = Sample::staticClass();
    EXPECT_EQ(type.name(), "Sample");
    EXPECT_EQ(type.properties().size(), 15u);
    // Indexes count from zero in declaration order, so the last of the fifteen is 14.
    EXPECT_EQ(type.indexOf("map"), 14u);
    EXPECT_TRUE(type.isRequired(type.properties()[0]));
    EXPECT_FALSE(type.isRequired(type.properties()[2]));
}

// Keeps the index and drops the argument, so names such as a0 need no declaration. The trailing
// comma makes the expansion an array initializer: 0, 1, 2 and so on.
#define PARLIVO_TEST_INDEX_OF(index, argument) index,

TEST(JsonMappableTest, TheDeclarationMacroTakesSeventyEntries) {
    constexpr int indexes[] = {PARLIVO_FOR_EACH(
        PARLIVO_TEST_INDEX_OF, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, b0, b1, b2, b3, b4, b5, b6, b7, b8, b9,
        c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, d0, d1, d2, d3, d4, d5, d6, d7, d8, d9, e0, e1, e2, e3, e4,
        e5, e6, e7, e8, e9, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, g0, g1, g2, g3, g4, g5, g6, g7, g8, g9)};
    // Both checks are made at compile time: seventy entries must give seventy elements, the last
    // numbered 69.
    static_assert(std::size(indexes) == 70);
    static_assert(indexes[69] == 69);
}

}  // namespace
}  // namespace parlivo
