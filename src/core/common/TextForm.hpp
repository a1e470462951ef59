// The text form of a value as the debug output shows it (numbers by the ECMAScript rules).
#pragma once

#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/common/util/NumberText.hpp"

namespace core::common {

template <class T>
concept HasToString = requires(const T& t) {
    { t.toString() } -> std::convertible_to<std::string>;
};

// The first matching branch wins, so order matters: bool and char are integral too, and tested
// later they would print true as "1" and 'A' as "65".
template <class T>
void appendTextForm(std::string& out, const T& value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
        out += "null";
    } else if constexpr (std::is_pointer_v<V> && std::is_convertible_v<const V&, std::string_view>) {
        // The null test must come first, since building a string_view from a null pointer is
        // undefined.
        const char* const text = value;  // C strings (and arrays decayed to them); a null one is "null"
        out += text == nullptr ? std::string_view("null") : std::string_view(text);
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (std::is_same_v<V, char>) {
        out += value;
    } else if constexpr (std::is_integral_v<V>) {
        // Integers skip the double conversion below, which would round 64-bit values beyond 2^53.
        out += std::to_string(value);
    } else if constexpr (std::is_arithmetic_v<V>) {
        out += util::numberToText(static_cast<double>(value));
    } else if constexpr (HasToString<V>) {
        out += value.toString();
    } else if constexpr (requires { value.get(); }) {  // smart pointers
        // Null is tested before the dereference; otherwise the pointee is formatted by these same
        // rules, so a shared_ptr to 5 gives "5".
        if (!value) {
            out += "null";
        } else {
            appendTextForm(out, *value);
        }
    } else if constexpr (std::is_pointer_v<V>) {
        if (value == nullptr) {
            out += "null";
        } else {
            appendTextForm(out, *value);
        }
    } else {
        // Types that match no branch, such as enums and std::optional, still compile and show this
        // fixed text.
        out += "[object]";
    }
}

template <class T>
[[nodiscard]] std::string textForm(const T& value) {
    std::string out;
    appendTextForm(out, value);
    return out;
}

}  // namespace core::common
