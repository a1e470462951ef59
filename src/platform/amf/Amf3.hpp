// Our AMF 3 codec: undefined, null, booleans, integers, doubles, strings, dynamic and typed objects, with the
// string, object and trait reference tables; values appended one after another each start fresh tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::amf {

struct Object;

struct Undefined {
    bool operator==(const Undefined&) const = default;
};

/// One AMF 3 value. Objects are shared, so a value that holds one object twice encodes it once and a reference.
class Value {
public:
    using Data = std::variant<Undefined, std::nullptr_t, bool, std::int32_t, double, std::string,
                              std::shared_ptr<const Object>>;

    Value() = default;
    Value(std::nullptr_t) : data_(nullptr) {}
    Value(bool b) : data_(b) {}
    Value(std::int32_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::shared_ptr<const Object> o) : data_(std::move(o)) {}

    [[nodiscard]] const Data& data() const { return data_; }
    [[nodiscard]] bool isUndefined() const { return std::holds_alternative<Undefined>(data_); }
    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::nullptr_t>(data_); }
    [[nodiscard]] const std::string* string() const { return std::get_if<std::string>(&data_); }
    [[nodiscard]] const Object* object() const;

    /// Deep equality (objects by content).
    friend bool operator==(const Value& a, const Value& b);

private:
    Data data_{};
};

/// An anonymous dynamic object when `className` is empty; a typed object (sealed members) otherwise.
struct Object {
    std::string className;
    std::vector<std::pair<std::string, Value>> members;

    /// The member's value; Undefined when there is none.
    [[nodiscard]] const Value& get(std::string_view name) const;
};

/// Integers outside AMF 3's 29-bit range are written as doubles, as the format requires; a null object pointer
/// is written as null. Throws std::length_error for a string or member list too long for the format.
[[nodiscard]] std::string encode(const Value& value);

struct DecodeLimits {
    std::size_t maxBytes = std::size_t{1} << 20;
    int maxDepth = 32;
};

struct Decoded {
    bool ok = false;
    std::vector<Value> values;  ///< every value read, in order
    std::string errorText;      ///< why decoding stopped (the values before it are kept)
};

/// Reads the values one after another until the bytes end. Bounded: more than `maxBytes`, nesting deeper than
/// `maxDepth`, a length beyond the bytes left, an unknown marker, a bad reference (or one to an object still
/// being read) all stop with an error and no crash. Texts that references repeat count against 8 x `maxBytes`.
[[nodiscard]] Decoded decodeAll(std::string_view bytes, const DecodeLimits& limits = {});
/// The first value only; not ok when there is none.
[[nodiscard]] Decoded decodeFirst(std::string_view bytes, const DecodeLimits& limits = {});

}  // namespace platform::amf
