// The AMF 3 codec: the bytes it writes, what it reads back, and the inputs it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/amf/Amf3.hpp"

namespace {

using platform::amf::decodeAll;
using platform::amf::Decoded;
using platform::amf::decodeFirst;
using platform::amf::DecodeLimits;
using platform::amf::encode;
using platform::amf::Object;
using platform::amf::Value;

// Takes ints so that a list can mix characters with values above 0x7F, which a signed char could
// not hold without a narrowing error.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out.push_back(static_cast<char>(b));
    return out;
}

// Reads each byte as unsigned: with a signed char, bytes from 0x80 up would be negative and index
// in front of kDigits. The byte 0xC3 gives "C3".
std::string hex(const std::string& s) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
    return out;
}

// Members are kept in a vector, so they are encoded in the order given, which the expected bytes
// depend on.
std::shared_ptr<Object> object(std::string className, std::vector<std::pair<std::string, Value>> members) {
    auto o = std::make_shared<Object>();
    o->className = std::move(className);
    o->members = std::move(members);
    return o;
}

// An empty class name is what makes an object anonymous.
Value anonymous(std::vector<std::pair<std::string, Value>> members) {
    return std::shared_ptr<const Object>(object("", std::move(members)));
}

Value typed(std::string className, std::vector<std::pair<std::string, Value>> members) {
    return std::shared_ptr<const Object>(object(std::move(className), std::move(members)));
}

/// Anonymous objects nested `depth` deep, the innermost holding a string.
Value nested(int depth) {
    // Each pass wraps the value so far: depth 0 is the bare string, depth 2 is {c: {c: "leaf"}}.
    Value inner("leaf");
    for (int i = 0; i < depth; ++i) inner = anonymous({{"c", inner}});
    return inner;
}

// Every call builds new objects, so two results are equal but not shared: encoding both repeats
// strings and traits, but not object references. It holds null and undefined side by side, and
// uses "levelComplete" twice, once inside the nested object.
Value eventLike() {
    return typed("EventMessage", {{"eventId", "4F1C2D3E-0000-4000-8000-00000000000A"},
                                  {"eventName", "levelComplete"},
                                  {"createTimeNumber", 1798761600000.0},
                                  {"appId", nullptr},
                                  {"stepNumber", std::int32_t{3}},
                                  {"payload", anonymous({{"level", std::int32_t{12}},
                                                         {"won", true},
                                                         {"score", -4.25},
                                                         {"name", "levelComplete"},
                                                         {"note", Value()}})}});
}

// A failed expectation does not end the test, so an empty result is answered with undefined, since
// front() on an empty vector is not allowed.
Value only(const Decoded& decoded) {
    EXPECT_TRUE(decoded.ok) << decoded.errorText;
    EXPECT_EQ(decoded.values.size(), 1U);
    return decoded.values.empty() ? Value() : decoded.values.front();
}

// Encodings written out by hand from the format, so encode is checked against it and not only against decode.
TEST(Amf3Encoding, WritesTheFormatsBytes) {
    // One object placed under two members below. The encoder can recognise it as the same and
    // writes the second as 0x0A 0x02, reference 1, since the outer object is number 0.
    const Value inner = anonymous({});
    // Integers take seven bits per byte with the high bit meaning "more follows", but a fourth
    // byte carries eight: 128 is 0x81 0x00, and -1 is 29 one-bits. String headers are length * 2 +
    // 1, so "abc" starts with 0x07, while an even header is a reference: in the typed object "T"
    // is string 0 and "x" string 1, hence 0x02. Traits 0x13 mean one sealed member and 0x0B a
    // dynamic object. In the last row 0x05 refers to traits 1, as the outer object's traits are
    // number 0.
    const struct {
        const char* what;
        Value value;
        std::string expected;
    } rows[] = {
        {"undefined", Value(), bytes({0x00})},
        {"null", nullptr, bytes({0x01})},
        {"false", false, bytes({0x02})},
        {"true", true, bytes({0x03})},
        {"zero", std::int32_t{0}, bytes({0x04, 0x00})},
        {"one byte", std::int32_t{127}, bytes({0x04, 0x7F})},
        {"two bytes", std::int32_t{128}, bytes({0x04, 0x81, 0x00})},
        {"two bytes full", std::int32_t{16383}, bytes({0x04, 0xFF, 0x7F})},
        {"three bytes", std::int32_t{16384}, bytes({0x04, 0x81, 0x80, 0x00})},
        {"four bytes", std::int32_t{2097152}, bytes({0x04, 0x80, 0xC0, 0x80, 0x00})},
        {"largest integer", std::int32_t{268435455}, bytes({0x04, 0xBF, 0xFF, 0xFF, 0xFF})},
        {"minus one", std::int32_t{-1}, bytes({0x04, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"smallest integer", std::int32_t{-268435456}, bytes({0x04, 0xC0, 0x80, 0x80, 0x00})},
        {"double", 1.5, bytes({0x05, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0})},
        {"empty string", "", bytes({0x06, 0x01})},
        {"string", "abc", bytes({0x06, 0x07, 'a', 'b', 'c'})},
        {"anonymous object", anonymous({{"a", std::int32_t{1}}}),
         bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x01})},
        {"typed object, its class name and member name in the string table", typed("T", {{"x", "x"}}),
         bytes({0x0A, 0x13, 0x03, 'T', 0x03, 'x', 0x06, 0x02})},
        {"the same string twice", anonymous({{"a", "hello"}, {"b", "hello"}}),
         bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x06, 0x0B, 'h', 'e', 'l', 'l', 'o', 0x03, 'b', 0x06, 0x02, 0x01})},
        {"the empty string twice is never a reference", anonymous({{"a", ""}, {"b", ""}}),
         bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x06, 0x01, 0x03, 'b', 0x06, 0x01, 0x01})},
        {"the same object twice", anonymous({{"a", inner}, {"b", inner}}),
         bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x0A, 0x01, 0x01, 0x03, 'b', 0x0A, 0x02, 0x01})},
        {"the same traits twice",
         anonymous({{"a", typed("P", {{"n", std::int32_t{1}}})}, {"b", typed("P", {{"n", std::int32_t{2}}})}}),
         bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x0A, 0x13, 0x03, 'P',  0x03,
                'n',  0x04, 0x01, 0x03, 'b', 0x0A, 0x05, 0x04, 0x02, 0x01})},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(hex(encode(row.value)), hex(row.expected)) << row.what;
        // Decodes the handwritten bytes, not the encoder's output, so an error shared by both
        // directions cannot hide.
        EXPECT_TRUE(only(decodeAll(row.expected)) == row.value) << row.what;
    }
}

TEST(Amf3Encoding, IntegersPastTwentyNineBitsAreWrittenAsDoubles) {
    // 268435456 is 2^28, one past the largest signed 29-bit integer.
    EXPECT_EQ(hex(encode(std::int32_t{268435456})), hex(bytes({0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0})));
    for (const std::int32_t i : {std::int32_t{268435456}, std::int32_t{-268435457},
                                 std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        // The number survives but its kind does not: it comes back as a double, so it is compared
        // with one.
        EXPECT_TRUE(only(decodeAll(encode(i))) == Value(static_cast<double>(i))) << i;
    }
}

TEST(Amf3Encoding, MembersWithoutANameAreWrittenSealed) {
    // The empty name would end an anonymous object's dynamic members.
    const Value anonymousUnnamed = anonymous({{"", std::int32_t{1}}, {"b", std::int32_t{2}}});
    // One empty name makes all members sealed, "b" too. The traits byte 0x23 is two sealed members
    // without the dynamic flag; then come the class name, both member names, and only after them
    // both values.
    EXPECT_EQ(hex(encode(anonymousUnnamed)), hex(bytes({0x0A, 0x23, 0x01, 0x01, 0x03, 'b', 0x04, 0x01, 0x04, 0x02})));
    EXPECT_TRUE(only(decodeAll(encode(anonymousUnnamed))) == anonymousUnnamed);
    const Value typedUnnamed = typed("T", {{"", std::int32_t{1}}});
    EXPECT_TRUE(only(decodeAll(encode(typedUnnamed))) == typedUnnamed);
}

TEST(Amf3RoundTrip, EveryKindReadsBackAsWritten) {
    const Value shared = anonymous({{"k", "v"}});
    // The string with a zero byte is given its length, 10, because the plain literal would end at
    // the zero. The 20000-character string needs a three-byte header, and nested(32) is as deep as
    // the decoder goes.
    const Value values[] = {
        Value(),
        nullptr,
        true,
        false,
        std::int32_t{0},
        std::int32_t{-268435456},
        std::int32_t{268435455},
        std::int32_t{-77},
        0.1,
        -0.0,
        1e300,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::denorm_min(),
        "",
        std::string("nul\0inside", 10),
        "Gr\xC3\xBC\xC3\x9F dich \xE2\x9C\x93",
        std::string(20000, 'x'),
        anonymous({}),
        typed("Empty", {}),
        eventLike(),
        anonymous({{"a", shared}, {"b", typed("W", {{"inner", shared}, {"again", shared}})}, {"c", shared}}),
        anonymous({{"first", eventLike()}, {"second", eventLike()}}),
        nested(32),
    };
    for (const Value& value : values) {
        const std::string encoded = encode(value);
        // Only the first 40 bytes go into the message, which keeps a failure of the long string
        // readable.
        EXPECT_TRUE(only(decodeAll(encoded)) == value) << hex(encoded.substr(0, 40));
        EXPECT_TRUE(only(decodeFirst(encoded)) == value) << hex(encoded.substr(0, 40));
    }
    // NaN is not equal to itself, so it cannot be a row in the table above and is checked by kind
    // and isnan.
    const Value nan = only(decodeAll(encode(std::numeric_limits<double>::quiet_NaN())));
    ASSERT_TRUE(std::holds_alternative<double>(nan.data()));
    EXPECT_TRUE(std::isnan(std::get<double>(nan.data())));
}

TEST(Amf3RoundTrip, AnObjectReferencedTwiceIsReadAsOneObject) {
    const Value shared = anonymous({{"k", "v"}});
    const Value decoded = only(decodeAll(encode(anonymous({{"a", shared}, {"b", shared}}))));
    ASSERT_NE(decoded.object(), nullptr);
    const Object* a = decoded.object()->get("a").object();
    ASSERT_NE(a, nullptr);
    // Compares addresses: the decoder resolves the reference to the same object and does not build
    // an equal copy.
    EXPECT_EQ(a, decoded.object()->get("b").object());
    EXPECT_EQ(*a->get("k").string(), "v");
    // Asking for a name that is not there gives undefined, the same answer as for a member that
    // holds undefined.
    EXPECT_TRUE(decoded.object()->get("missing").isUndefined());
}

TEST(Amf3RoundTrip, AppendedValuesEachStartFreshTables) {
    const Value first = anonymous({{"id", "same"}});
    // Its second "same" is a reference into its own table, which the first value's strings must not shift.
    const Value second = typed("EventMessage", {{"id", "same"}, {"copy", "same"}});
    // Three separate encode calls, so the string numbering starts again at 0 in each part.
    const std::string appended = encode(first) + encode(second) + encode("same");
    const Decoded all = decodeAll(appended);
    ASSERT_TRUE(all.ok) << all.errorText;
    ASSERT_EQ(all.values.size(), 3U);
    EXPECT_TRUE(all.values[0] == first);
    EXPECT_TRUE(all.values[1] == second);
    EXPECT_TRUE(all.values[2] == Value("same"));

    // decodeFirst stops after one value and does not count the bytes behind it as an error.
    const Decoded head = decodeFirst(appended);
    ASSERT_TRUE(head.ok);
    ASSERT_EQ(head.values.size(), 1U);
    EXPECT_TRUE(head.values[0] == first);

    // A reference into the previous value's table is out of range; what came before it is kept.
    const Decoded crossing = decodeAll(bytes({0x06, 0x03, 'a', 0x06, 0x00}));
    EXPECT_FALSE(crossing.ok);
    // Values can be present although ok is false, so a caller has to look at ok and not at whether
    // the list is empty.
    ASSERT_EQ(crossing.values.size(), 1U);
    EXPECT_TRUE(crossing.values[0] == Value("a"));
    EXPECT_NE(crossing.errorText.find("string reference 0 out of range"), std::string::npos) << crossing.errorText;
}

TEST(Amf3RoundTrip, NoBytesAreNoValues) {
    const Decoded all = decodeAll("");
    EXPECT_TRUE(all.ok);
    EXPECT_TRUE(all.values.empty());
    // decodeFirst has to deliver a value, so for it empty input is a failure, while decodeAll
    // simply finds none.
    EXPECT_FALSE(decodeFirst("").ok);
}

TEST(Amf3Malformed, EveryCutOfAValidEncodingIsRefused) {
    const Value shared = anonymous({{"k", "v"}});
    // Brings together string, traits and object references, a three-byte integer (300000 lies
    // between 16384 and 2097151) and a double, so that cuts fall inside each of these forms.
    const std::string whole = encode(anonymous({{"event", eventLike()},
                                                {"again", eventLike()},
                                                {"shared", shared},
                                                {"n", std::int32_t{300000}},
                                                {"shared again", shared},
                                                {"d", 2.5}}));
    ASSERT_TRUE(decodeAll(whole).ok);
    // Starts at 1 because decodeAll accepts an empty input.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        const std::string prefix = whole.substr(0, cut);
        const Decoded all = decodeAll(prefix);
        EXPECT_FALSE(all.ok) << "cut at " << cut;
        // The whole input is a single top-level value, so no cut leaves a complete one in front of
        // it.
        EXPECT_TRUE(all.values.empty()) << "cut at " << cut;
        EXPECT_FALSE(all.errorText.empty()) << "cut at " << cut;
        EXPECT_FALSE(decodeFirst(prefix).ok) << "cut at " << cut;
    }
}

TEST(Amf3Malformed, HostileInputsAreRefusedWithAReason) {
    // The header 0x8F 0x4F is 15 * 128 + 79 = 1999, which is an inline string of length 999. It
    // becomes string 1, after the member name "a".
    std::string repeated = bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x06, 0x8F, 0x4F}) + std::string(999, 'r');
    // Each pass adds 3 bytes of input but 2 * 999 characters of text; 20 passes make 39960, past
    // the cap of 32768.
    for (int i = 0; i < 20; ++i) repeated += bytes({0x02, 0x06, 0x02});  // name "r...", value "r..." again
    repeated += bytes({0x01});

    // The reasons show the numbers as decoded. Four bytes 0xFF are 536870911, and without the
    // lowest bit the string length is 268435455. The sealed count drops four flag bits, which
    // leaves 33554431, and is compared with the 2 bytes left after the class name. An object
    // reference drops one bit (0x02 is 1) and a traits reference two (0x05 is 1). An object can be
    // referred to only once it is complete, so reference 0 inside the outermost object is refused.
    const struct {
        const char* what;
        std::string input;
        const char* reason;
    } rows[] = {
        {"XML document", bytes({0x07, 0x01}), "unsupported marker 0x07 (XML document)"},
        {"date", bytes({0x08, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}), "unsupported marker 0x08 (date)"},
        {"array", bytes({0x09, 0x01, 0x01}), "unsupported marker 0x09 (array)"},
        {"XML", bytes({0x0B, 0x01}), "unsupported marker 0x0B (XML)"},
        {"byte array", bytes({0x0C, 0x03, 0x00}), "unsupported marker 0x0C (byte array)"},
        {"vector", bytes({0x0D, 0x01}), "unknown marker 0x0D"},
        {"unknown", bytes({0xFF}), "unknown marker 0xFF"},
        {"bad marker inside an object", bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x09, 0x01, 0x01, 0x01}),
         "unsupported marker 0x09 (array) at byte 5"},
        {"integer cut short", bytes({0x04, 0x80}), "cut short"},
        {"double cut short", bytes({0x05, 0x3F, 0xF8}), "cut short in a double"},
        {"huge string length", bytes({0x06, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}),
         "string length 268435455 beyond the 3 bytes left"},
        {"huge sealed member count", bytes({0x0A, 0xFF, 0xFF, 0xFF, 0xF3, 0x01, 0x03, 'a'}),
         "sealed member count 33554431 beyond the 2 bytes left"},
        {"string reference out of range", bytes({0x06, 0x00}), "string reference 0 out of range"},
        {"object reference out of range", bytes({0x0A, 0x02}), "object reference 1 out of range"},
        {"traits reference out of range", bytes({0x0A, 0x05}), "traits reference 1 out of range"},
        {"externalizable traits", bytes({0x0A, 0x07, 0x03, 'X', 0x01}), "externalizable traits refused"},
        {"self reference", bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x0A, 0x00, 0x01}),
         "reference to an object still being read"},
        {"reference to an enclosing object",
         bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x0A, 0x01, 0x03, 'b', 0x0A, 0x00, 0x01, 0x01}),
         "reference to an object still being read"},
        {"dynamic members never ended", bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x03}), "cut short"},
        {"texts repeated by reference past the cap", repeated, "repeated texts past 32768 bytes"},
    };
    DecodeLimits limits;
    // Every row fits: the longest, the repeated text, has 1068 bytes. A refusal therefore comes
    // from the content and not from the size limit.
    limits.maxBytes = 4096;
    for (const auto& row : rows) {
        const Decoded decoded = decodeAll(row.input, limits);
        EXPECT_FALSE(decoded.ok) << row.what;
        EXPECT_TRUE(decoded.values.empty()) << row.what;
        // Searches for a part of the message, since the text may go on, for example with the byte
        // position.
        EXPECT_NE(decoded.errorText.find(row.reason), std::string::npos) << row.what << ": " << decoded.errorText;
        EXPECT_FALSE(decodeFirst(row.input, limits).ok) << row.what;
    }
}

TEST(Amf3Malformed, NestingAndSizeAreBounded) {
    const Decoded deepest = decodeAll(encode(nested(32)));
    EXPECT_TRUE(deepest.ok) << deepest.errorText;
    // The depth limit belongs to decoding: encode still writes 33 levels, and only reading them
    // back fails.
    const Decoded tooDeep = decodeAll(encode(nested(33)));
    EXPECT_FALSE(tooDeep.ok);
    EXPECT_NE(tooDeep.errorText.find("nested deeper than 32"), std::string::npos) << tooDeep.errorText;

    // One marker, two bytes of header (100 * 2 + 1 = 201 does not fit in seven bits) and 100
    // characters make 103 bytes.
    const std::string big = encode(std::string(100, 'x'));
    DecodeLimits limits;
    // The limit is inclusive: an input of exactly maxBytes is still read, and one byte less
    // refuses it.
    limits.maxBytes = big.size();
    EXPECT_TRUE(decodeAll(big, limits).ok);
    limits.maxBytes = big.size() - 1;
    const Decoded refused = decodeAll(big, limits);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.errorText, "more than 102 bytes (103)");
    EXPECT_FALSE(decodeFirst(big, limits).ok);
}

}  // namespace
